#include <cctype>
#include <cmath>
#include <string>

#include "QslNumberText.h"
#include "qsl/QslDimension.h"
#include "qsl/QslModel.h"

namespace {

// Two decimals, independent of the locale: "%.2f" in the C locale.
std::string Fixed2(double value) {
    return QslFixed(value, 2);
}

// One relation read from a value string: its sign and the number after it.
struct Slot {
    QSLDimensionType type = QSL_REFERENCE;
    double number = 0;
};

// Reads the number that follows a sign, up to the end: digits, with "." restarting the decimal
// divisor; blanks and stray characters before the first non-zero digit are skipped, a blank
// after it ends the number and any other character after it refuses the text. A minus sign
// right after the sign makes the number negative.
bool ReadNumber(const std::string& text, std::size_t sign, std::size_t signLength, std::size_t end,
                double& number) {
    number = 0;
    double divisor = 0;
    for (std::size_t i = sign + 1; i < end; ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            number = number * 10 + (c - '0');
            divisor *= 10;
        } else if (c == '.') {
            divisor = 1;
        } else if (number > 0) {
            if (c == ' ')
                break;
            return false;
        }
    }
    if (divisor != 0)
        number /= divisor;
    if (sign + signLength < end && text[sign + signLength] == '-')
        number = -number;
    return true;
}

// Reads up to two relations with their numbers. False for a text that is refused: a number
// followed by a stray character, or no relation sign and no digit at all.
bool ReadValueString(const std::string& text, Slot (&slots)[2]) {
    const std::size_t length = text.size();
    const std::size_t split = text.find("&&");
    bool found = false;
    for (int i = 0; i < 8; ++i) {
        const std::string sign = QslDimension::DimensionTypeSigns[i];
        const std::size_t at = text.find(sign);
        if (at == std::string::npos)
            continue;
        found = true;
        const bool afterSplit = split == std::string::npos || at > split;
        Slot& slot = slots[split != std::string::npos && split > 0 && at > split ? 1 : 0];
        slot.type = static_cast<QSLDimensionType>(i);
        if (!ReadNumber(text, at, sign.size(), afterSplit ? length : split, slot.number))
            return false;
    }
    if (found)
        return true;
    if (text.find_first_of("0123456789") == std::string::npos)
        return false;
    slots[0] = {QSL_EQUAL, QslLeadingNumber(text)};
    return true;
}

bool AreFinite(const Slot (&slots)[2]) {
    return std::isfinite(slots[0].number) && std::isfinite(slots[1].number);
}

} // namespace

bool QslDimension::HasFiniteNumbers(const std::string& text) {
    Slot slots[2];
    return !ReadValueString(text, slots) || AreFinite(slots);
}

std::string QslDimension::GetValueString() const {
    if (mpEqualDim != nullptr) {
        if (mpModel == nullptr)
            return "Unknown";
        return mpModel->GetNamesManager()->GetName(mpModel->GetHandle(mpEqualDim));
    }
    if (mPrimaryType == QSL_REFERENCE)
        return {};
    if (mPrimaryType == QSL_EQUAL)
        return Fixed2(mValue);
    std::string text = DimensionTypeSigns[mPrimaryType] + Fixed2(mPrimaryValue);
    if (mSecondaryType != QSL_REFERENCE)
        text += "&&" + (DimensionTypeSigns[mSecondaryType] + Fixed2(mSecondaryValue));
    return text;
}

// Each relation sign is looked up at its first occurrence, in table order, so that a longer
// sign read later takes its slot from a shorter one it contains (">=" over "=" and ">"); the slot
// is the second one when the sign lies after "&&".
bool QslDimension::SetValue(std::string& text) {
    if (mpModel != nullptr) {
        QslNamesManager* names = mpModel->GetNamesManager();
        if (const unsigned long handle = names->GetObjectHandle(text, 0)) {
            auto* other = dynamic_cast<QslDimension*>(names->GetObjectAddress(handle));
            if (other == nullptr || other == this)
                return false;
            if (other == mpEqualDim)
                return true;
            SetValue(0.0, QSL_REFERENCE);
            return SetValue(other);
        }
    }
    Slot slots[2];
    if (!ReadValueString(text, slots) || !AreFinite(slots))
        return false;
    SetValue(0.0, QSL_REFERENCE);
    if (!SetValue(slots[0].number, slots[0].type))
        return false;
    if (slots[1].type == QSL_REFERENCE)
        return true;
    return SetValue(slots[1].number, slots[1].type);
}
