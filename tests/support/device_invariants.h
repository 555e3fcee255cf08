// What must hold of a running device between any two things that happen to it, whatever was
// pressed, set or measured: the random-use tests and the fuzzer check it after every event.
#pragma once

#include <string>

struct Device;

// The first invariant the device breaks, described; "" when it keeps them all.
std::string BrokenInvariant(const Device& dev);

// After a save of the store: both stored copies of every block pass their checksums.
std::string BrokenStoreCopy(const Device& dev);
