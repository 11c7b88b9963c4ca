#pragma once
// Key-value text: "key = value" a line, "#" comment lines, held as a map in
// ascending key order.

#include <map>
#include <string>

class Vesk_Properties {
public:
    Vesk_Properties() = default;
    virtual ~Vesk_Properties() = default;

    // False, map unchanged, for a missing, unreadable or empty file.
    bool loadFile(const std::string& path, bool flag = false);
    bool parseString(const std::string& text, bool flag = false);
    bool addProperty(const std::string& key, const std::string& value);
    std::string getValue(const std::string& key) const;
    // The value with every "%s" replaced by `argument`.
    std::string getValue(const std::string& key, const std::string& argument) const;
    std::string toString() const;
    void clean();

private:
    void addLine(const std::string& line);

    std::map<std::string, std::string> m_mProperties;
};
