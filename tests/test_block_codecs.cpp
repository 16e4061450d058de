// The codecs of the blocks' packed values: round trips over each kind's
// field ranges, and the packed numbers of known blocks, damaged ones
// included, decoding to the fields their readers see.
#include <gtest/gtest.h>

#include "core/BlockCodecs.h"

namespace {

// ---- servo ----------------------------------------------------------------

TEST(ServoCodec, RoundTripOverConnectorsAndPositions) {
  for (int connector : {7, 8})
    for (int position = 0; position <= 100; ++position) {
      const TServoFields f{connector, position};
      EXPECT_EQ(DecodeServo(EncodeServo(f)), f) << connector << ' ' << position;
    }
}

TEST(ServoCodec, KnownValues) {
  struct Case {
    TBlockValues values;
    TServoFields fields;
  };
  const Case cases[] = {
      {{70050, 0, 0}, {7, 50}},
      {{80100, 0, 0}, {8, 100}},
      {{0, 0, 0}, {0, 0}},               // a new block: no connector yet
      {{71234, 9, 9}, {7, 234}},         // the thousands digit is not part of the position
      {{-70050, 0, 0}, {-7, -50}},       // a damaged file: the digits as they stand
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeServo(c.values), c.fields) << c.values.val1;
  EXPECT_EQ(EncodeServo({8, 50}), (TBlockValues{80050, 0, 0}));
  EXPECT_EQ(ServoPulse(0), 500);
  EXPECT_EQ(ServoPulse(100), 2500);
}

// ---- camera ---------------------------------------------------------------

TEST(CameraCodec, RoundTripOverSignaturesCellsAndLimits) {
  for (int signature = 1; signature <= 7; ++signature)
    for (int cells = 0; cells < (1 << kCameraCells); ++cells)
      for (int sizeTest : {kCameraNoSize, kCameraSmaller, kCameraLarger}) {
        TCameraFields f;
        f.signature = signature;
        f.position = cells != 0;
        f.cells = cells;
        f.sizeTest = sizeTest;
        f.width = 10 + (cells % 31) * 10;
        f.height = 190 - (cells % 19) * 10;
        ASSERT_EQ(DecodeCamera(EncodeCamera(f)), f) << signature << ' ' << cells << ' ' << sizeTest;
      }
}

TEST(CameraCodec, KnownValues) {
  struct Case {
    TBlockValues values;
    int signature;
    bool position;
    int cells;
    int sizeTest;
    int width;
    int height;
  };
  const Case cases[] = {
      {{122200, 50050, 0}, 1, true, 0b010010010, 0, 50, 50},     // the new block's values
      {{340102, 100060, 0}, 3, true, 0b100000001, 2, 100, 60},   // cells 1 and 9, larger
      {{0, 0, 0}, 0, false, 0, 0, 0, 0},                         // "Get Pixy"
      {{500001, 310190, 0}, 5, false, 0, 1, 310, 190},           // size test only
      {{199900, 0, 0}, 1, true, 0b001001001, 0, 0, 0},           // digits 9: only bit 1 names a cell
      {{100800, 0, 0}, 1, true, 0, 0, 0, 0},                     // a position test without cells
      {{-122200, 0, 0}, -1, false, 0, 0, 0, 0},                  // damaged: no position test
      {{100019, 0, 0}, 1, false, 0, 9, 0, 0},                    // an unknown size test stays as read
  };
  for (const Case& c : cases) {
    const TCameraFields f = DecodeCamera(c.values);
    EXPECT_EQ(f.signature, c.signature) << c.values.val1;
    EXPECT_EQ(f.position, c.position) << c.values.val1;
    EXPECT_EQ(f.cells, c.cells) << c.values.val1;
    EXPECT_EQ(f.sizeTest, c.sizeTest) << c.values.val1;
    EXPECT_EQ(f.width, c.width) << c.values.val1;
    EXPECT_EQ(f.height, c.height) << c.values.val1;
  }
}

TEST(CameraCodec, GetPixyAndNewBlock) {
  TCameraFields getPixy = NewCameraFields();
  getPixy.signature = 0;
  EXPECT_EQ(EncodeCamera(getPixy), (TBlockValues{0, 0, 0}));
  EXPECT_EQ(EncodeCamera(NewCameraFields()), (TBlockValues{122200, 50050, 0}));
}

TEST(CameraCodec, CellMaskHasOneNibblePerRow) {
  EXPECT_EQ(CameraCellMask(0b010010010), 0x0222);
  EXPECT_EQ(CameraCellMask(0b100000001), 0x0401);
  EXPECT_EQ(CameraCellMask((1 << kCameraCells) - 1), 0x0777);
}

}  // namespace
