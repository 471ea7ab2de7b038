/*
 * Swaps the application's Qt translators for those of the chosen language, holding them in one
 * static list so that the next call can take them out again.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

#include "core/string_table.h"

namespace radiocps {

namespace {
// The dialogs and buttons live in qtbase; the port's error texts in qtserialport.
constexpr const char* kCatalogues[] = {"qtbase", "qtserialport"};

std::vector<std::unique_ptr<QTranslator>>& installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}
}  // namespace

bool UseQtTranslations(int lang) {
    auto& translators = installed();
    for (auto& t : translators) QCoreApplication::removeTranslator(t.get());
    translators.clear();
    if (lang != kChinese) return true;  // Qt speaks English by itself

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool all = true;
    for (const char* catalogue : kCatalogues) {
        auto t = std::make_unique<QTranslator>();
        if (!t->load(QString::fromLatin1(catalogue) + QLatin1String("_zh_CN"), folder)) {
            // A missing catalogue does not stop the other: with only qtbase found, its texts turn
            // Chinese and the result is still false.
            all = false;
            continue;
        }
        // Installing does not pass ownership, so the translator must go on living in the list.
        QCoreApplication::installTranslator(t.get());
        translators.push_back(std::move(t));
    }
    return all;
}

}  // namespace radiocps
