// The kinds of resources the purge command can clean up, one bit each of the
// flags word, with the dialog's check box of each.
#pragma once

#include <cstdint>

using PurgeFlags = uint32_t;

enum PurgeBit : PurgeFlags {
    kPurgeClasses = 1u << 0,
    kPurgeHatches = 1u << 1,
    kPurgeEmptyLayers = 1u << 2,
    kPurgeTextures = 1u << 3,
    kPurgeRecordFormats = 1u << 4,
    kPurgeStyles = 1u << 5,
    kPurgeSymbols = 1u << 6,
    kPurgeIndexedStyles = 1u << 7,
    kPurgeImageFills = 1u << 8,
    kPurgeGradients = 1u << 9,
};

inline constexpr PurgeFlags kPurgeAll = 0x3FF;

// Check box items in creation order, with their bits.
struct PurgeCheckBox {
    int32_t item;
    PurgeFlags bit;
};
inline constexpr PurgeCheckBox kPurgeCheckBoxes[] = {
    {3, kPurgeClasses},       {4, kPurgeImageFills},    {5, kPurgeHatches},
    {6, kPurgeGradients},     {7, kPurgeEmptyLayers},   {12, kPurgeTextures},
    {8, kPurgeRecordFormats}, {9, kPurgeIndexedStyles}, {10, kPurgeStyles},
    {11, kPurgeSymbols},
};
