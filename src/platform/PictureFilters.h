// The picture types as file dialogs list them, in the "description|pattern" form.
#pragma once

#include <string_view>

namespace varno {

inline constexpr std::string_view kAllPicturesFilter =
    "All pictures (*.bmp *.png *.tif *.tiff *.jpg *.jpeg *.fits *.fit *.fts)|"
    "*.bmp;*.png;*.tif;*.tiff;*.jpg;*.jpeg;*.fits;*.fit;*.fts";

inline constexpr std::string_view kPictureTypeFilters =
    "PNG files (*.png)|*.png|"
    "TIFF files (*.tif *.tiff)|*.tif;*.tiff|"
    "FITS files (*.fits *.fit *.fts)|*.fits;*.fit;*.fts|"
    "JPEG files (*.jpg *.jpeg)|*.jpg;*.jpeg";

}  // namespace varno
