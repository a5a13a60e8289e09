#include "features/DecoraTheme/DecoraPillColors.h"

#include "core/Folders/FolderId.h"

DecoraPillColors *DecoraPillColors::create(QQmlEngine *, QJSEngine *)
{
    return new DecoraPillColors;
}

int DecoraPillColors::colorIndex(std::optional<qint64> folderId)
{
    if (!folderId)
        return 0;
    // C++ keeps the dividend's sign in %, so a negative id is brought up into range.
    const qint64 remainder = *folderId % kColorCount;
    return int(remainder < 0 ? remainder + kColorCount : remainder);
}

int DecoraPillColors::indexFor(const QVariant &folderId)
{
    return colorIndex(FolderId::fromQml(folderId, "DecoraFolderPill", "folderId").value_or(std::nullopt));
}
