#pragma once

#include "platform/path_style.h"

#include <string>
#include <string_view>

namespace tarvos {

// Paths in the order in which people read names:
// - a path's folders compare first, one name at a time ("a/z" before "a b/a");
// - a run of digits is one number ("IMG_2" before "IMG_10"), however long;
// - letter case is ignored, and so is the accent of a Latin letter ("école" sorts
//   among the names in "e"), whether the accent is written in the letter or after it;
// - spaces and punctuation come before digits, digits before letters, and letters of
//   other scripts after the Latin ones, by their code.
// Names those rules find equal are then told apart by their first accent (none first,
// then by code: "resume", "résumé"), by their first number written with other leading
// zeros (more zeros first: "IMG_02", "IMG_2") and at last by their bytes ("IMG", "img"),
// so that only equal paths are equal and any list has one order.
bool NaturalLess(std::string_view left, std::string_view right, PathStyle style = NativePathStyle);

// Bytes that compare as the paths do by the rules of the list above, made once for
// each path where many are sorted. Paths with equal keys go by NaturalTieLess.
std::string NaturalSortKey(std::string_view path, PathStyle style = NativePathStyle);
// The order of two paths whose keys are equal: by accent, leading zeros, then bytes.
bool NaturalTieLess(std::string_view left, std::string_view right, PathStyle style = NativePathStyle);

} // namespace tarvos
