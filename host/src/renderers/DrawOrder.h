#pragma once
// The order in which a block's entities are drawn.
#include <vector>

#include "AcDbObjectId.h"

class AcDbBlockTableRecord;

namespace host::svg {

// The block's entities in its order, or, when the block has a sort-entities table (draw order
// changed in the CAD program), in ascending sort handle: an entity the table does not name sorts
// by its own handle.
std::vector<AcDbObjectId> drawOrder(const AcDbBlockTableRecord& block);

}  // namespace host::svg
