/*
 * Answers language and country queries from the engine's application object; without one, the
 * language falls back to English and the country to an empty string.
 */
#include "Vesk/Vesk_Language.h"

#include "core/Application.h"

std::string Vesk_Language::getCurrentLanguageCode() {
    const eng::Application* app = eng::Application::getInstance();
    return app != nullptr ? app->getCurrentLanguageCode() : std::string("en");
}

int Vesk_Language::getCurrentLanguage(const std::string& code) {
    eng::LanguageType language = eng::LanguageType::ENGLISH;
    // The length test comes first, so "" or "en-US" skips the lookup and gets the device's current
    // language.
    if (code.size() == 2 && eng::Application::languageForCode(code, &language)) {
        return static_cast<int>(language);
    }
    const eng::Application* app = eng::Application::getInstance();
    return static_cast<int>(app != nullptr ? app->getCurrentLanguage() : eng::LanguageType::ENGLISH);
}

std::string Vesk_Language::getDeviceCountryCode() {
    const eng::Application* app = eng::Application::getInstance();
    return app != nullptr ? app->getCurrentCountryCode() : std::string();
}
