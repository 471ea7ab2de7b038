#pragma once
// Holds a text box to the characters its field can store, whichever way text reaches it:
// typed, pasted (keys, context menu, middle button), dropped or composed by an input method.
//
//   HoldToCharRule(box, [](QChar c) -> std::optional<QChar> {
//       if (c >= u'0' && c <= u'9') return c;
//       return std::nullopt;   // dropped without a message
//   });
//
// A rule may also replace a character (lower case to upper case). Pasted text is filtered
// before the box's length limit cuts it.

#include <QChar>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace radiocps {

using CharRule = std::function<std::optional<QChar>(QChar)>;

void HoldToCharRule(QLineEdit* box, CharRule rule);

// The characters of a text that a rule keeps, as the rule turns them.
QString ApplyCharRule(const CharRule& rule, const QString& text);

// Rules shared by several boxes. Only ASCII digits count as digits: a full-width digit from
// an input method would read as no number at all.
std::optional<QChar> AsciiDigit(QChar c);
std::optional<QChar> AsciiDigitOrPoint(QChar c);

}  // namespace radiocps
