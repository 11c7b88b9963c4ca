#pragma once
// The device's information, filled by the platform's start-up message.

#include <string>

struct Vesk_DeviceInfo {
    std::string m_sOsVersion;
    std::string m_sDeviceName;
    std::string m_sDeviceModel;
};
