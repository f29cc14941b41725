// The per-world registry of resources by name: textures and sprites from the image folder, audio clips
// from the sound folder, render textures declared by the scene, and the folders of scene and prefab files.
// The World holds it as a service: `world.Provide<Assets>(&assets)`; it must outlive the world.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "engine/Result.h"

namespace engine {

// How a sprite is cut from its image. Declared by a sidecar file beside the image
// ("panel.png" + "panel.sprite.json": {"border": {"left": 8, "right": 8, "top": 8, "bottom": 8},
// "rect": [x, y, w, h]}) or by a scene file's "assets" section.
struct SpriteDecl {
  std::string image;  // stem of the image file
  Rect rect;          // texture pixels; empty means the whole image
  float left = 0, right = 0, top = 0, bottom = 0;
};

class Assets {
 public:
  struct Settings {
    std::filesystem::path images;   // PNG/JPEG files, searched recursively; a texture is named by its stem
    std::filesystem::path sounds;   // audio files, searched recursively; a clip is named by its stem
    std::filesystem::path scenes;   // NAME.json scene files
    std::filesystem::path prefabs;  // NAME.json prefab files
    // images/, sounds/, scenes/ and prefabs/ under one assets folder.
    static Settings UnderRoot(const std::filesystem::path& root);
  };

  explicit Assets(Settings settings);
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  const Settings& settings() const { return settings_; }

  // Lazy loads by name, cached: the same name gives the same object until a declaration replaces it.
  // The folders (images, their sprite sidecars, sounds) are indexed on the first load. Errors name the
  // asset and say where it was looked for. Main thread only.
  Result<std::shared_ptr<Texture2D>> LoadTexture(std::string_view name);
  // A declared sprite, else the whole image of that name.
  Result<std::shared_ptr<Sprite>> LoadSprite(std::string_view name);
  Result<std::shared_ptr<AudioClip>> LoadClip(std::string_view name);
  // Only declared render textures exist.
  Result<std::shared_ptr<RenderTexture>> LoadRenderTexture(std::string_view name);
  // Starts the index of the folders on a thread of its own; the first load waits for it. For a caller
  // that adds no files to the folders before that load.
  void IndexAhead();

  // Declarations replace earlier ones of the same name and drop the cached object.
  void DeclareSprite(std::string name, SpriteDecl decl);
  void DeclareRenderTexture(std::string name, int width, int height);
  // Resources made by code, found by name like loaded ones.
  void AddTexture(std::shared_ptr<Texture2D> texture);
  void AddClip(std::shared_ptr<AudioClip> clip);

 private:
  struct RenderDecl {
    int width;
    int height;
  };
  // The files of the folders, each list in path order.
  struct Listing {
    std::vector<std::filesystem::path> images, sidecars, sounds;
  };
  static Listing List(const Settings& settings);
  void IndexFolders();
  Result<SpriteDecl> SidecarOf(const std::string& name) const;

  Settings settings_;
  bool indexed_ = false;
  std::future<Listing> listing_;                 // an index started ahead
  std::vector<std::filesystem::path> sidecars_;  // in path order
  std::map<std::string, std::filesystem::path, std::less<>> imageFiles_;
  std::map<std::string, std::filesystem::path, std::less<>> soundFiles_;
  std::map<std::string, SpriteDecl, std::less<>> spriteDecls_;
  std::map<std::string, RenderDecl, std::less<>> renderDecls_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> renderTextures_;
};

// Length in seconds from a WAV file's header (RIFF "fmt " and "data" chunks). `head` is the start of
// the file (64 KiB suffice); a data size the writer left open counts up to `fileSize`.
Result<float> WavLength(std::span<const std::uint8_t> head, std::uint64_t fileSize);
// Length in seconds of an Ogg Vorbis stream: the last page's granule position over the sample rate of
// the identification header. `head` is the start of the file, `tail` its last bytes (64 KiB suffice).
Result<float> OggVorbisLength(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail);
// The length of an audio file by its contents; unknown formats give an error.
Result<float> AudioFileLength(const std::filesystem::path& file);

}  // namespace engine
