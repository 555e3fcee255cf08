// Scenario steps that take a new unit through its date and time entry to the home screen at
// 9:00 AM on Tuesday 16 June 2009, a minute on: in its first occupied period.
#pragma once

inline constexpr char kAtHomeSteps[] =
    "  - set-date: \"2009-06-16\"\n"
    "  - set-time: \"09:00\"\n"
    "  - click: soft3\n"
    "  - ticks: 1\n"
    "  - click: soft3\n"
    "  - delay: 1m\n";
