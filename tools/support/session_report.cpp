#include "tools/support/session_report.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "link/printable_text.h"

namespace radiocps {

namespace {

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

void PrintSessionTable(const std::vector<SessionRow>& rows, std::ostream& out) {
    std::vector<std::vector<std::string>> cells{
        {"PORT", "ESN", "FIRMWARE", "HARDWARE", "RESULT", "SECONDS"}};
    auto shown = [](const std::string& fromRadio) {
        return fromRadio.empty() ? std::string("-") : PrintableText(fromRadio);
    };
    for (const SessionRow& r : rows)
        cells.push_back({r.port, shown(r.esn), shown(r.firmware), shown(r.hardware), r.result,
                         Seconds(r.seconds)});
    std::vector<std::size_t> widths(cells[0].size(), 0);
    for (const auto& line : cells)
        for (std::size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());
    for (const auto& line : cells) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            text += line[c];
            if (c + 1 < line.size()) text += std::string(widths[c] - line[c].size() + 2, ' ');
        }
        out << text << "\n";
    }
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string AppendSessionLog(const std::vector<SessionRow>& rows, const std::string& path) {
    std::error_code ec;
    const bool fresh =
        !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (!file) return "cannot open the log file";
    if (fresh) file << "time,port,esn,firmware,hardware,result,seconds\n";
    const std::string now = Now();
    for (const SessionRow& r : rows)
        file << now << "," << CsvField(r.port) << "," << CsvField(PrintableText(r.esn)) << ","
             << CsvField(PrintableText(r.firmware)) << "," << CsvField(PrintableText(r.hardware))
             << "," << CsvField(r.result) << "," << Seconds(r.seconds) << "\n";
    file.flush();
    return file ? std::string() : std::string("cannot write the log file");
}

ProgressLines::ProgressLines(std::ostream& to, std::vector<std::string> ports)
    : to_(to), ports_(std::move(ports)), percents_(ports_.size(), 0), steps_(ports_.size()) {}

void ProgressLines::update(std::size_t port, int percent, const std::string& step) {
    if (closed_ || port >= ports_.size()) return;
    if (drawn_ && percents_[port] == percent && steps_[port] == step) return;
    percents_[port] = percent;
    steps_[port] = step;
    draw();
}

void ProgressLines::draw() {
    constexpr int kWidth = 30;
    std::size_t labelWidth = 0;
    for (const auto& p : ports_) labelWidth = std::max(labelWidth, p.size());
    if (drawn_) to_ << "\033[" << ports_.size() << "A";  // back to the first line
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        const int filled = std::clamp(percents_[i], 0, 100) * kWidth / 100;
        to_ << "\r\033[K" << ports_[i] << std::string(labelWidth - ports_[i].size(), ' ') << " ["
            << std::string(std::size_t(filled), '#')
            << std::string(std::size_t(kWidth - filled), ' ') << "] " << percents_[i] << "% "
            << steps_[i] << "\n";
    }
    to_ << std::flush;
    drawn_ = true;
}

void ProgressLines::close() { closed_ = true; }

}  // namespace radiocps
