/*
 * Builds each window font from a face name and a fixed pixel height, and registers Liberation Sans
 * as the substitute for two of the face names.
 */
#include "windowfonts.h"

namespace korvix {

namespace {

QFont font(const char *family, int pixels, bool bold = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

QFont systemFont()
{
    return font("System", 13);
}

QFont headingFont()
{
    return font("Arial", 24);
}

QFont massFieldFont()
{
    return font("Arial", 13, true);
}

QFont tabFont()
{
    return font("MS Sans Serif", 11);
}

// 8 points at 96 dots per inch is 8 × 96 / 72 ≈ 10.7 pixels, rounded to 11.
QFont gridFont()
{
    return font("Arial", 11);
}

void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

} // namespace korvix
