#pragma once
// Reading a PDF back in tests with poppler's command-line tools (poppler-utils): its text, and
// where each word sits on its page.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace radiocps::testing {

// The standard output of a poppler tool; empty when it failed or is missing.
inline std::string PopplerOutput(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput().toStdString();
}

inline std::string PdfText(const std::string& path) {
    return PopplerOutput("pdftotext", {QString::fromStdString(path), "-"});
}

inline std::string PdfInfo(const std::string& path) {
    return PopplerOutput("pdfinfo", {QString::fromStdString(path)});
}

struct PdfWord {
    int page;  // from 1
    double pageWidth, pageHeight;
    double xMin, yMin, xMax, yMax;  // points from the page's top left corner
    std::string text;
};

// Every word with its box, in reading order.
inline std::vector<PdfWord> PdfWords(const std::string& path) {
    const QString html = QString::fromStdString(
        PopplerOutput("pdftotext", {"-bbox", QString::fromStdString(path), "-"}));
    static const QRegularExpression pageOrWord(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
        R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    double width = 0, height = 0;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            width = m.captured(1).toDouble();
            height = m.captured(2).toDouble();
            continue;
        }
        words.push_back({page, width, height, m.captured(3).toDouble(), m.captured(4).toDouble(),
                         m.captured(5).toDouble(), m.captured(6).toDouble(),
                         m.captured(7).toStdString()});
    }
    return words;
}

}  // namespace radiocps::testing
