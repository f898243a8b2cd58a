// The two picture types are compiled once, here.
#include "Unit2/Image.h"

namespace varno {

template class BasicImage<PackedColour>;
template class BasicImage<DeepColour>;

}  // namespace varno
