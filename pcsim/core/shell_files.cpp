#include "core/shell_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/png_codec.h"
#include "core/simulator_core.h"

bool WriteScreenshot(const SimulatorCore& core, int scale, const std::string& path,
                     std::string& error) {
    return WritePngFile(ScaleUp(core.frame(), scale), path, error);
}

bool WriteSegmentDump(const SimulatorCore& core, const std::string& path, std::string& error) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << core.SegmentMapHex() << '\n';
        out.close();
        if (!out) {
            error = temp + ": cannot write";
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
