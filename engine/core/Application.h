#pragma once
// The application base: the game's delegate derives from it and answers
// the life-cycle callbacks. One application exists per process.

#include <string>

namespace eng {

// The device language values.
enum class LanguageType {
    ENGLISH = 0,
    CHINESE = 1,
    FRENCH = 2,
    ITALIAN = 3,
    GERMAN = 4,
    SPANISH = 5,
    DUTCH = 6,
    RUSSIAN = 7,
    KOREAN = 8,
    JAPANESE = 9,
    HUNGARIAN = 10,
    PORTUGUESE = 11,
    ARABIC = 12,
    NORWEGIAN = 13,
    POLISH = 14,
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationScreenSizeChanged(int width, int height);

    // Calls applicationDidFinishLaunching once; later calls return the
    // first result.
    bool launch();
    bool isLaunched() const { return m_launched; }

    // Launches, then runs frames in real time (the delta time of a frame
    // is at most 0.25 s) until the director ends or the view closes.
    // Returns 0, or 1 when the launch failed.
    int run();

    // ----- device (settable, for tests and hosts)
    // Two-letter codes; the defaults are "en" and "US".
    const std::string& getCurrentLanguageCode() const { return m_languageCode; }
    LanguageType getCurrentLanguage() const { return m_language; }
    const std::string& getCurrentCountryCode() const { return m_countryCode; }
    // Also sets the language value (English for codes outside the table).
    void setCurrentLanguageCode(const std::string& code);
    void setCurrentLanguage(LanguageType language) { m_language = language; }
    void setCurrentCountryCode(const std::string& code) { m_countryCode = code; }
    // The value of a two-letter code; false when the code is not in the table.
    static bool languageForCode(const std::string& code, LanguageType* out);

    // ----- life-cycle simulation
    void simulateBackground();
    void simulateForeground();
    // Resizes the view's frame, then calls applicationScreenSizeChanged.
    void simulateResize(int width, int height);

private:
    bool m_launched = false;
    bool m_launchResult = false;
    std::string m_languageCode = "en";
    LanguageType m_language = LanguageType::ENGLISH;
    std::string m_countryCode = "US";
};

}  // namespace eng
