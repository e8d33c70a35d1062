#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace TestSupport {

// The program's catalog of a language, installed for as long as this lives; for no language,
// the program's own English.
class InstalledLanguage
{
public:
    InstalledLanguage(const QString& folder, const QString& language)
    {
        if (language.isEmpty())
            return;
        m_Loaded = m_Translator.load(folder + "/ui_" + language + ".qm");
        if (m_Loaded)
            QCoreApplication::installTranslator(&m_Translator);
    }
    ~InstalledLanguage() { QCoreApplication::removeTranslator(&m_Translator); }
    InstalledLanguage(const InstalledLanguage&) = delete;
    InstalledLanguage& operator=(const InstalledLanguage&) = delete;

    // False when the language's catalog could not be loaded.
    bool isValid() const { return m_Loaded; }

private:
    QTranslator m_Translator;
    bool m_Loaded = true;
};

} // namespace TestSupport
