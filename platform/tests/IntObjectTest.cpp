/*
 * Checks that integers survive the trip through a TObject pointer, including the int32_t limits,
 * and that neither a real object nor null passes for one.
 */
#include "platform/IntObject.h"

#include <gtest/gtest.h>

using namespace vel;

TEST(IntObject, RoundTripsAndNeverLooksLikeAnObject) {
  for (intptr_t v :
       {intptr_t{0}, intptr_t{1}, intptr_t{-1}, intptr_t{8192}, intptr_t{INT32_MIN}, intptr_t{INT32_MAX}}) {
    SCOPED_TRACE(v);
    TObject* o = IntToObject(v);
    EXPECT_TRUE(IsIntObject(o));
    EXPECT_EQ(ObjectToInt(o), v);
  }
  TObject real;
  EXPECT_FALSE(IsIntObject(&real));
  EXPECT_FALSE(IsIntObject(nullptr));
  EXPECT_EQ(ObjectToInt(nullptr), 0);
}
