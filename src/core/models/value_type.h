#pragma once
// Type of a special value handled by the factory tools; only compared by identity.

namespace ixa {

enum class valueType { typeINT16, typeINT32, typeSTRING };

}  // namespace ixa
