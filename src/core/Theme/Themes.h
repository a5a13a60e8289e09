/*
 * Eighteen final metric classes, one for each row of the ThemeFamilies table, which makes a new
 * object of the right class through the row's makeMetrics pointer. Every override returns a
 * constant, and BaseTheme::contentHeight() adds each class's own values to the base defaults it
 * keeps, so the totals traced below follow from these numbers alone. Some overrides return exactly
 * the base's number; they keep that value even if a base default is later changed.
 */
#pragma once

#include "core/Theme/BaseTheme.h"

// The metrics of each of the eighteen visual themes; ThemeManager::theme() picks one by its
// identifier. Each class overrides only the metrics its theme changes.

class DefaultTheme final : public BaseTheme {
public:
    // Only the top padding differs from the base, so the content height is 12 + 28 + 16 + 198 + 16
    // = 270, four less than the base's 274.
    qreal windowTopPadding() const override { return 12; }
};

// Wider cards and 24-unit paddings; the content height is 8 + 36 + 16 + 198 + 16 = 274, the same
// as the base's total, because the taller bar makes up for the smaller top padding.
class CyberpunkTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.55f, 0, 1), QColor::fromRgbF(0, 0.5f, 1)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 36; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    qreal minimumInteritemSpacing() const override { return 24; }
    qreal minimumLineSpacing() const override { return 24; }
    QSizeF cardSize() const override { return {250, 198}; }
};

// The tallest control bar; the content height is 16 + 56 + 16 + 198 + 16 = 302, the largest of the
// eighteen.
class PixelArtTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.95f, 0.95f, 0.9f), QColor::fromRgbF(0.04f, 0.04f, 0.04f)};
    }
    // The same as the base's 16, so this stays 16 even if the base default changes.
    qreal windowTopPadding() const override { return 16; }
    qreal controlBarHeight() const override { return 56; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    qreal minimumInteritemSpacing() const override { return 20; }
    qreal minimumLineSpacing() const override { return 20; }
    QSizeF cardSize() const override { return {220, 198}; }
    // A 0.15 s selection scroll, shorter than the base's 0.25 s.
    double selectionAnimationDuration() const override { return 0.15; }
};

// Only the top inset is reduced, to 12, while the bottom keeps the base's 16; the content height
// is 8 + 28 + 12 + 198 + 16 = 262.
class LinearTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.08f, 0.08f, 0.09f), QColor::fromRgbF(0.4f, 0.44f, 0.9f)};
    }
    qreal windowTopPadding() const override { return 8; }
    // The same as the base's 28, fixed here even if the base default changes.
    qreal controlBarHeight() const override { return 28; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetTop() const override { return 12; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    QSizeF cardSize() const override { return {240, 198}; }
    double selectionAnimationDuration() const override { return 0.2; }
};

// The smallest card, 200 × 180; the content height is 8 + 28 + 16 + 180 + 16 = 248, the lowest of
// all the themes.
class ClassicMacTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(1, 1, 1), QColor::fromRgbF(0.04f, 0.04f, 0.04f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 28; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    QSizeF cardSize() const override { return {200, 180}; }
    // A duration of zero seconds for the scroll that brings the selected card into view.
    double selectionAnimationDuration() const override { return 0; }
};

// 30-unit bar and 20-unit spacings; the content height is 8 + 30 + 16 + 198 + 16 = 268.
class SteampunkTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.18f, 0.14f, 0.12f), QColor::fromRgbF(0.85f, 0.65f, 0.35f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 30; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    qreal minimumInteritemSpacing() const override { return 20; }
    qreal minimumLineSpacing() const override { return 20; }
    QSizeF cardSize() const override { return {230, 198}; }
};

// 14-unit top and bottom insets around a card 200 high; the content height is 8 + 36 + 14 + 200 +
// 14 = 272. The spacings keep the base's 16.
class GlassmorphismTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.4f, 0.2f, 0.9f), QColor::fromRgbF(0.1f, 0.6f, 0.8f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 36; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetTop() const override { return 14; }
    qreal collectionInsetBottom() const override { return 14; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    QSizeF cardSize() const override { return {220, 200}; }
    double selectionAnimationDuration() const override { return 0.35; }
};

// The content height is 8 + 30 + 16 + 198 + 16 = 268; the line spacing is not overridden and stays
// at the base's 16.
class HackerTerminalTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override { return {QColor::fromRgbF(0, 0, 0), QColor::fromRgbF(0, 1, 0.25f)}; }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 30; }
    qreal controlBarPaddingLeft() const override { return 20; }
    qreal controlBarPaddingRight() const override { return 20; }
    qreal collectionInsetLeft() const override { return 20; }
    qreal collectionInsetRight() const override { return 20; }
    // The same as the base's 16.
    qreal minimumInteritemSpacing() const override { return 16; }
    QSizeF cardSize() const override { return {220, 198}; }
    double selectionAnimationDuration() const override { return 0.2; }
};

// The content height is 8 + 34 + 16 + 198 + 16 = 272; only the item spacing narrows, to 18, while
// the line spacing keeps 16.
class SkeuomorphicTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.42f, 0.28f, 0.18f), QColor::fromRgbF(0.7f, 0.52f, 0.28f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 34; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    qreal minimumInteritemSpacing() const override { return 18; }
    QSizeF cardSize() const override { return {215, 198}; }
    // The same as the base's 0.25 s.
    double selectionAnimationDuration() const override { return 0.25; }
};

// The same vertical metrics as the glass themes, giving 8 + 36 + 14 + 200 + 14 = 272, but with a
// card 225 wide and a 0.3 s scroll.
class FrutigerAeroTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.53f, 0.81f, 0.98f), QColor::fromRgbF(0.2f, 0.6f, 0.9f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 36; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetTop() const override { return 14; }
    qreal collectionInsetBottom() const override { return 14; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    QSizeF cardSize() const override { return {225, 200}; }
    double selectionAnimationDuration() const override { return 0.3; }
};

// Only the top inset is 14, while the bottom keeps 16; the content height is 8 + 32 + 14 + 198 +
// 16 = 268.
class BrutalismTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.96f, 0.94f, 0.88f), QColor::fromRgbF(0.04f, 0.04f, 0.04f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 32; }
    qreal controlBarPaddingLeft() const override { return 20; }
    qreal controlBarPaddingRight() const override { return 20; }
    qreal collectionInsetTop() const override { return 14; }
    qreal collectionInsetLeft() const override { return 20; }
    qreal collectionInsetRight() const override { return 20; }
    qreal minimumInteritemSpacing() const override { return 14; }
    QSizeF cardSize() const override { return {218, 198}; }
    // 0.08 s, the shortest duration above zero among the themes.
    double selectionAnimationDuration() const override { return 0.08; }
};

// A top padding of 10 and a card 196 high; the content height is 10 + 28 + 16 + 196 + 16 = 266.
class WabiSabiTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.96f, 0.93f, 0.87f), QColor::fromRgbF(0.55f, 0.45f, 0.32f)};
    }
    qreal windowTopPadding() const override { return 10; }
    // The same as the base's 28.
    qreal controlBarHeight() const override { return 28; }
    qreal controlBarPaddingLeft() const override { return 20; }
    qreal controlBarPaddingRight() const override { return 20; }
    qreal collectionInsetLeft() const override { return 20; }
    qreal collectionInsetRight() const override { return 20; }
    qreal minimumInteritemSpacing() const override { return 14; }
    QSizeF cardSize() const override { return {210, 196}; }
    double selectionAnimationDuration() const override { return 0.3; }
};

// The content height is 8 + 32 + 16 + 198 + 16 = 270, with 14-unit spacing in both directions.
class SanriocoreTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(1, 0.57f, 0.77f), QColor::fromRgbF(0.88f, 0.72f, 0.96f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 32; }
    qreal controlBarPaddingLeft() const override { return 20; }
    qreal controlBarPaddingRight() const override { return 20; }
    qreal collectionInsetLeft() const override { return 20; }
    qreal collectionInsetRight() const override { return 20; }
    qreal minimumInteritemSpacing() const override { return 14; }
    qreal minimumLineSpacing() const override { return 14; }
    QSizeF cardSize() const override { return {220, 198}; }
    double selectionAnimationDuration() const override { return 0.3; }
};

// 22-unit paddings and insets, the only theme that uses this number; the content height is 8 + 32
// + 16 + 198 + 16 = 270.
class Y2KChromeTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.05f, 0.05f, 0.1f), QColor::fromRgbF(0.55f, 0.55f, 0.97f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 32; }
    qreal controlBarPaddingLeft() const override { return 22; }
    qreal controlBarPaddingRight() const override { return 22; }
    qreal collectionInsetLeft() const override { return 22; }
    qreal collectionInsetRight() const override { return 22; }
    qreal minimumInteritemSpacing() const override { return 18; }
    qreal minimumLineSpacing() const override { return 18; }
    QSizeF cardSize() const override { return {230, 198}; }
    // The same as the base's 0.25 s.
    double selectionAnimationDuration() const override { return 0.25; }
};

// The content height is 8 + 30 + 16 + 198 + 16 = 268, with the same 20/14 paddings and spacings as
// the neighbouring themes.
class CoquetteTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.11f, 0.06f, 0.07f), QColor::fromRgbF(0.78f, 0.55f, 0.63f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 30; }
    qreal controlBarPaddingLeft() const override { return 20; }
    qreal controlBarPaddingRight() const override { return 20; }
    qreal collectionInsetLeft() const override { return 20; }
    qreal collectionInsetRight() const override { return 20; }
    qreal minimumInteritemSpacing() const override { return 14; }
    qreal minimumLineSpacing() const override { return 14; }
    QSizeF cardSize() const override { return {220, 198}; }
    double selectionAnimationDuration() const override { return 0.35; }
};

// The content height is 8 + 30 + 16 + 198 + 16 = 268; the card is 215 wide instead of the 220 of
// the themes around it.
class FairycoreTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.1f, 0.11f, 0.16f), QColor::fromRgbF(0.78f, 0.59f, 0.35f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 30; }
    qreal controlBarPaddingLeft() const override { return 20; }
    qreal controlBarPaddingRight() const override { return 20; }
    qreal collectionInsetLeft() const override { return 20; }
    qreal collectionInsetRight() const override { return 20; }
    qreal minimumInteritemSpacing() const override { return 14; }
    qreal minimumLineSpacing() const override { return 14; }
    QSizeF cardSize() const override { return {215, 198}; }
    // A 0.38 s scroll, second only to Liquid Glass.
    double selectionAnimationDuration() const override { return 0.38; }
};

// The content height is 8 + 34 + 16 + 198 + 16 = 272.
class DecoraTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(1, 0.41f, 0.71f), QColor::fromRgbF(0, 0.75f, 1)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 34; }
    qreal controlBarPaddingLeft() const override { return 20; }
    qreal controlBarPaddingRight() const override { return 20; }
    qreal collectionInsetLeft() const override { return 20; }
    qreal collectionInsetRight() const override { return 20; }
    // Both spacings return the base's 16, so only the paddings, insets, card and duration actually
    // differ from the base.
    qreal minimumInteritemSpacing() const override { return 16; }
    qreal minimumLineSpacing() const override { return 16; }
    QSizeF cardSize() const override { return {225, 198}; }
    double selectionAnimationDuration() const override { return 0.18; }
};

// The same vertical metrics as Glassmorphism, giving 8 + 36 + 14 + 200 + 14 = 272.
class LiquidGlassTheme final : public BaseTheme {
public:
    QList<QColor> swatchColors() const override
    {
        return {QColor::fromRgbF(0.88f, 0.94f, 1), QColor::fromRgbF(0.7f, 0.92f, 0.95f)};
    }
    qreal windowTopPadding() const override { return 8; }
    qreal controlBarHeight() const override { return 36; }
    qreal controlBarPaddingLeft() const override { return 24; }
    qreal controlBarPaddingRight() const override { return 24; }
    qreal collectionInsetTop() const override { return 14; }
    qreal collectionInsetBottom() const override { return 14; }
    qreal collectionInsetLeft() const override { return 24; }
    qreal collectionInsetRight() const override { return 24; }
    QSizeF cardSize() const override { return {220, 200}; }
    // 0.4 s, the longest selection scroll of the eighteen.
    double selectionAnimationDuration() const override { return 0.4; }
};
