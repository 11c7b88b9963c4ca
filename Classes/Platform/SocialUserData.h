#pragma once
// A user of the social network: the id there, the display name and the
// picture URL. A plain record, copied by value where it is kept.

#include <string>

class SocialUserData {
public:
    SocialUserData() = default;
    SocialUserData(std::string id, std::string name, std::string picture);

    std::string m_sId;
    std::string m_sName;
    std::string m_sPicture;
};
