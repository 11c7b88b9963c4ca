/*
 * Moves the three by-value strings into the record, avoiding second copies.
 */
#include "Platform/SocialUserData.h"

#include <utility>

SocialUserData::SocialUserData(std::string id, std::string name, std::string picture)
    : m_sId(std::move(id)), m_sName(std::move(name)), m_sPicture(std::move(picture)) {}
