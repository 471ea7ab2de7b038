/*
 * Gathers the texts that may name a register, picks one and parses it into a RegisterAddress; the
 * register itself is not opened here. StandardRegisterSources collects the candidates,
 * ChooseRegister takes the first that is not empty, and ParseRegisterAddress keeps it as a file
 * name or hands a PostgreSQL URI to ParseUri. display() goes the other way, from the parsed fields
 * to a text, and ParseUri uses it for its messages too. No state is kept between calls: a failure
 * comes back as nullopt with the reason in `error`.
 */
#include "register/register_address.h"

#include <cstdlib>

#include "core/ini_file.h"
#include "core/session_options.h"
#include "link/standard_folders.h"

namespace radiocps {

namespace {

// A text shorter than the prefix simply compares unequal, so callers need no length check.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Both cases of A-F count; -1 marks any other character, which Decoded takes as a broken escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX decoded; nullopt for a broken escape.
std::optional<std::string> Decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
        // "%41" passes and becomes 'A' (4 * 16 + 1 = 65).
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

// The inverse of Decoded. '/' stays plain so that socket folders remain readable in a query.
std::string Encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would make c >> 4 a negative index into `hex`.
    // '@' (0x40) becomes "%40".
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                           c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool ParsePort(const std::string& text, int& port) {
    // Five digits at most keep std::stoi from overflowing; the range is tested after the
    // conversion, so `port` is overwritten even when 70000 is refused.
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

// The text must contain "://", which the caller has tested. Pieces are split while still encoded
// and decoded afterwards, so an escaped '@', ':' or '/' is never taken for a separator.
std::optional<RegisterAddress> ParseUri(const std::string& text, std::string& error) {
    RegisterAddress a;
    a.engine = RegisterEngine::Postgres;
    std::string rest = text.substr(text.find("://") + 3);
    std::string query;
    // The query goes first: its values may hold '/' or '@', as in "?host=/socket/folder", which
    // would mislead the searches below.
    if (const auto q = rest.find('?'); q != std::string::npos) {
        query = rest.substr(q + 1);
        rest.erase(q);
    }
    std::string authority = rest, path;
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        authority = rest.substr(0, slash);
        path = rest.substr(slash + 1);
    }
    // `a` is captured by reference, so the message shows what has been parsed up to the failure;
    // display() leaves the password out.
    const auto bad = [&error, &a](const std::string& what) {
        error = "the register's URI: " + what + " (" + a.display() + ")";
        return std::nullopt;
    };
    // The last '@' ends the user part and the first ':' within it starts the password, so
    // "u:p@q:r@h" gives user "u", password "p@q:r" and host "h".
    if (const auto at = authority.rfind('@'); at != std::string::npos) {
        std::string user = authority.substr(0, at);
        authority.erase(0, at + 1);
        std::string password;
        if (const auto colon = user.find(':'); colon != std::string::npos) {
            password = user.substr(colon + 1);
            user.erase(colon);
        }
        auto u = Decoded(user);
        auto p = Decoded(password);
        if (!u || !p) return bad("a broken %-escape in the user name");
        a.user = *u;
        a.password = *p;
    }
    std::string portText;
    // A bracketed host has colons of its own, so the port is looked for only after ']':
    // "[::1]:5433" gives host "::1" and port text "5433". The brackets are dropped here and put
    // back by display().
    if (StartsWith(authority, "[")) {
        const auto close = authority.find(']');
        if (close == std::string::npos) return bad("an IPv6 address without ']'");
        a.host = authority.substr(1, close - 1);
        const std::string after = authority.substr(close + 1);
        if (StartsWith(after, ":")) portText = after.substr(1);
        else if (!after.empty()) return bad("unexpected text after the host");
    } else {
        if (const auto colon = authority.find(':'); colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            authority.erase(colon);
        }
        auto h = Decoded(authority);
        if (!h) return bad("a broken %-escape in the host");
        a.host = *h;
    }
    // An empty port text, as in "host:", leaves the port 0, which stands for the default.
    if (!portText.empty() && !ParsePort(portText, a.port)) return bad("the port is no number 1-65535");
    auto database = Decoded(path);
    if (!database) return bad("a broken %-escape in the database name");
    a.database = *database;
    // Parameters are applied in order after the authority and path, so "?host=" or "?port="
    // replaces what stood there, and a repeated one takes the last value. For "a=1&b=2" `at` goes
    // 0, 4, 8, and 8 is past the size 7, which ends the loop.
    for (std::size_t at = 0; at < query.size();) {
        std::size_t end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(at, end - at);
        at = end + 1;
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        if (eq == std::string::npos) return bad("a parameter without '='");
        auto key = Decoded(pair.substr(0, eq));
        auto value = Decoded(pair.substr(eq + 1));
        if (!key || !value) return bad("a broken %-escape in a parameter");
        if (*key == "host") a.host = *value;
        else if (*key == "port") {
            if (!ParsePort(*value, a.port)) return bad("the port is no number 1-65535");
        } else if (*key == "user") a.user = *value;
        else if (*key == "password") a.password = *value;
        else if (*key == "dbname") a.database = *value;
        else {
            // Qt passes the options on to libpq separated by ';': a value may not hold one.
            if (value->find_first_of("; '\\") != std::string::npos || key->empty())
                return bad("the parameter " + *key + " holds a blank, ';', a quote or '\\'");
            a.options.emplace_back(*key, *value);
        }
    }
    // Tested only after the query, since "dbname" may supply the name that the path lacks.
    if (a.database.empty()) return bad("no database named");
    return a;
}

}  // namespace

std::string RegisterAddress::display() const {
    if (engine == RegisterEngine::Sqlite) return file;
    std::string uri = "postgresql://";
    if (!user.empty()) uri += Encoded(user) + "@";
    // A host that begins with '/' is a socket folder. Written before the path it would be read
    // back as part of the database name, so it and its port go into the query.
    const bool socket = StartsWith(host, "/");
    // A colon in the host means an IPv6 address, which needs brackets to keep its colons apart
    // from the port's.
    if (!socket) uri += host.find(':') != std::string::npos ? "[" + host + "]" : Encoded(host);
    if (port && !socket) uri += ":" + std::to_string(port);
    uri += "/" + Encoded(database);
    std::string query;
    auto add = [&query](const std::string& key, const std::string& value) {
        query += (query.empty() ? "?" : "&") + key + "=" + Encoded(value);
    };
    if (socket) add("host", host);
    if (socket && port) add("port", std::to_string(port));
    for (const auto& [key, value] : options) add(key, value);
    return uri + query;
}

std::optional<RegisterAddress> ParseRegisterAddress(const std::string& text, std::string& error) {
    if (text.empty()) {
        error = "the register is named by an empty text";
        return std::nullopt;
    }
    if (StartsWith(text, "postgresql://") || StartsWith(text, "postgres://"))
        return ParseUri(text, error);
    // Any other scheme is refused rather than taken as a file name. The message quotes the text
    // only up to "://", so a password further on is not repeated.
    if (text.find("://") != std::string::npos) {
        error = "the register is an SQLite file or a postgresql:// URI, not " +
                text.substr(0, text.find("://") + 3);
        return std::nullopt;
    }
    RegisterAddress a;
    a.file = text;
    return a;
}

// The first source that is not empty decides alone: if its text cannot be parsed the call fails
// and does not fall back to the next one. `from` is set before parsing, so it names the source on
// failure too.
std::optional<RegisterAddress> ChooseRegister(const RegisterSources& sources, std::string& error,
                                              std::string* from) {
    auto pick = [&](const std::string& text, const char* name) {
        if (from) *from = name;
        auto address = ParseRegisterAddress(text, error);
        if (!address) error = std::string(name) + ": " + error;
        return address;
    };
    if (!sources.option.empty()) return pick(sources.option, "--register");
    if (!sources.environment.empty()) return pick(sources.environment, kRegisterEnvironment);
    if (!sources.settings.empty()) {
        auto address = pick(sources.settings, "Radio.INI");
        // The parsed address is tested, so a password before '@' and one given as "?password=" are
        // both caught. The option and the environment may hold one.
        if (address && !address->password.empty()) {
            error = "Radio.INI: Register= holds a password; keep it in ~/.pgpass instead";
            return std::nullopt;
        }
        return address;
    }
    if (from) *from = "default";
    if (sources.defaultFolder.empty()) {
        error = "there is no data folder to keep the register in; name one with --register";
        return std::nullopt;
    }
    std::string folder = sources.defaultFolder;
    if (folder.back() != '/') folder += '/';
    return pick(folder + kRegisterFileName, "default");
}

RegisterSources StandardRegisterSources(const AppContext& context, const std::string& option) {
    RegisterSources sources;
    sources.option = option;
    // std::getenv returns null for an unset variable, which must not be assigned to a string. A
    // variable set to nothing counts as unset, since ChooseRegister skips empty texts.
    if (const char* env = std::getenv(kRegisterEnvironment)) sources.environment = env;
    sources.settings = ReadSetting(kOptionsSection, kRegisterKey, context.settingsPath());
    sources.defaultFolder = context.Location.mode == SettingsMode::Portable
                                ? context.Location.settingsFolder()
                                : UserDataFolder();
    // In portable mode without a settings file the program's own folder replaces the one chosen
    // above.
    if (context.Location.settingsFile.empty() && context.Location.mode == SettingsMode::Portable)
        sources.defaultFolder = context.AppFolder;
    return sources;
}

}  // namespace radiocps
