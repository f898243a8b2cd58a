// An open CFITSIO file that closes itself, and CFITSIO's status numbers in words.
#pragma once

#include <fitsio.h>

#include <memory>
#include <string>

namespace varno {

struct FitsCloser {
    void operator()(fitsfile* file) const noexcept {
        int status = 0;
        fits_close_file(file, &status);
    }
};
using FitsHandle = std::unique_ptr<fitsfile, FitsCloser>;

// CFITSIO's short description of a status ("tried to move past end of file"). Also empties
// CFITSIO's stack of error messages, which would otherwise grow with every failure.
inline std::string FitsStatusText(int status) {
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    fits_clear_errmsg();
    return text;
}

}  // namespace varno
