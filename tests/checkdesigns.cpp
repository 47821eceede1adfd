// Linked into every test: a window whose description contradicts itself is refused when it is
// built, in every build type, so a faulty window fails the tests that make it.
#include "toolkit/tform.h"

namespace {
const bool designsChecked = [] {
    TForm::setDesignsChecked(true);
    return true;
}();
} // namespace
