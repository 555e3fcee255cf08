// The JUnit XML report CI systems read: one testsuite per scenario file, one testcase per
// case, with failure, error or skipped, what the case printed and the files it left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scenario/suite.h"

// XML text of any bytes: markup characters escaped, characters XML forbids and bytes that
// are not UTF-8 replaced (U+FFFD), so the report stays well-formed whatever a scenario holds.
std::string XmlText(std::string_view text);

std::string JUnitReport(const std::vector<CaseResult>& results);
// Written through core/output_file.h: a reader never finds half a report.
bool WriteJUnitReport(const std::vector<CaseResult>& results, const std::string& path,
                      std::string& error);
