// Defaults of the scene and link utilities that the scene may override: the store-listing link and
// the scene an automatic scene load opens.
#pragma once

namespace padshelf {

struct UtilitySettings {
  static constexpr char kStoreLink[] = "https://play.google.com/store/apps/details?id=org.padshelf.app";
  static constexpr char kSceneName[] = "main";
  static constexpr float kSceneDelay = 3;  // seconds before an automatic scene load
};

}  // namespace padshelf
