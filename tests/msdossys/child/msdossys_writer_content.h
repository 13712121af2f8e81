#pragma once
// The two files the writer child puts down in turn, known to the kill test
// as well, so that it can tell a complete file from a damaged one.
#include <string>
#include <vector>

#include "msdossys/MsdosSysFile.h"

namespace msdossyschild {

inline std::vector<std::string> WriterLines(int turn) {
    const bool odd = turn % 2 != 0;
    const msdossys::MsdosSysValues values{{"BootMenu", odd ? "1" : "0"},
                                          {"BootDelay", odd ? "5" : "2"},
                                          {"WinDir", "C:\\WINDOWS"},
                                          {"WinBootDir", "C:\\WINDOWS"},
                                          {"HostWinBootDrv", "C"}};
    return msdossys::BuildMsdosSysLines(values, "Tarvik 95", "2.0.1", {1996, 7, 4, odd ? 14 : 9, 5, 9});
}

inline std::string WriterContent(int turn) {
    std::string text;
    for (const auto& line : WriterLines(turn)) text += line + "\r\n";
    return text;
}

}  // namespace msdossyschild
