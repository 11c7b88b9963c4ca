#pragma once
// The application's own information, filled by the platform's start-up
// message: version, a second text, name, a fourth text, distribution
// channel and download address. The start-up message leaves the second
// and the fourth text empty.

#include <string>

struct Vesk_AppInfo {
    std::string m_sVersion;
    std::string m_sReserved1;
    std::string m_sAppName;
    std::string m_sReserved2;
    std::string m_sChannel;
    std::string m_sDownloadUrl;
};
