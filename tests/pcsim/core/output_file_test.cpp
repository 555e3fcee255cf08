// Output files on a real disk: written whole, links followed, anything but a regular file
// refused and left as it was.
#include "core/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pcsim/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The base fixture provides the folder; error collects each call's message and is shared by the
// calls within one test.
class OutputFileTest : public TempFolderTest {
protected:
    // Everything in the folder, to see that no temporary file is left behind.
    size_t Entries() const {
        // Only the folder's direct entries are counted, so a temporary file left beside the target
        // by an atomic write would raise the count; after two writes of out.txt it must be 1.
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
    }

    std::string error;
};

// The second text is shorter than the first, so a file that kept the old tail bytes would fail the
// read check.
TEST_F(OutputFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
    const fs::path file = folder / "out.txt";
    ASSERT_TRUE(WriteFileAtomically(file, "first version, rather long\n", error)) << error;
    EXPECT_EQ(ReadBytes(file), "first version, rather long\n");
    ASSERT_TRUE(WriteFileAtomically(file, "second\n", error)) << error;
    EXPECT_EQ(ReadBytes(file), "second\n");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, ALinkToAFileIsFollowedAndStaysALink) {
    const fs::path target = folder / "target.txt";
    const fs::path link = folder / "link.txt";
    std::ofstream(target) << "old";
    fs::create_symlink(target, link);
    ASSERT_TRUE(WriteFileAtomically(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "new");
}

TEST_F(OutputFileTest, AnythingButARegularFileIsRefusedAndKept) {
    const fs::path sub = folder / "sub";
    fs::create_directory(sub);
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path dangling = folder / "dangling";
    fs::create_symlink(folder / "nowhere", dangling);
    const fs::path linkToFolder = folder / "to-sub";
    fs::create_directory_symlink(sub, linkToFolder);

    // Each path must be refused both by the check and by the write, and the message must name the
    // reason and the path.
    const struct {
        fs::path path;
        const char* says;
    } cases[] = {{sub, "is a folder"},
                 {pipe, "is a pipe"},
                 {dangling, "is a link to nothing"},
                 {linkToFolder, "is a link to a folder"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Clearing here means a message left from the previous case cannot satisfy this case's
        // checks.
        error.clear();
        EXPECT_FALSE(CheckOutputPath(c.path, error));
        EXPECT_FALSE(WriteFileAtomically(c.path, "data", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    // The four entries are sub, pipe, dangling and to-sub; nothing was created at the link's
    // missing target.
    EXPECT_EQ(Entries(), 4u) << "no temporary file is left";
}

// Writing into a missing folder fails with the system's message, while a path that does not exist
// yet passes the check and creates nothing, so the folder stays empty.
TEST_F(OutputFileTest, AFailedWriteLeavesNothingAndSaysWhy) {
    EXPECT_FALSE(WriteFileAtomically(folder / "missing" / "out.txt", "data", error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_TRUE(CheckOutputPath(folder / "not-yet.txt", error));
    EXPECT_EQ(Entries(), 0u);
}

}  // namespace
