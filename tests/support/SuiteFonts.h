// The system's fonts for a suite of desktop tests: loaded once in SetUpTestSuite (a font library
// costs a fontconfig scan), freed in TearDownTestSuite.
#pragma once

#include <gtest/gtest.h>

#include "desktop/FontLibrary.h"
#include "engine/Log.h"

namespace padshelf_test {

inline void LoadSuiteFonts(desktop::FontLibrary*& fonts) {
  engine::Log::SetEcho(false);
  auto created = desktop::FontLibrary::Create();
  ASSERT_TRUE(created) << created.error().message;
  fonts = created->release();
}

inline void UnloadSuiteFonts(desktop::FontLibrary*& fonts) {
  delete fonts;
  fonts = nullptr;
}

}  // namespace padshelf_test
