/*
 * Checks that a new memory image does not count as modified.
 */
#include <gtest/gtest.h>
#include "core/memory_image.h"
TEST(Smoke, ImageStartsZero) { radiocps::MemoryImage i; EXPECT_FALSE(i.IsModified()); }
