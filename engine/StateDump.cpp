// Writes the world's objects and components as JSON through the reflection table.
#include "engine/StateDump.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
using nlohmann::json;

namespace detail {
// The JSON form of one field value; defined in FieldText.cpp beside the text form.
json FieldJson(const TypeRef& type, const void* value);
}  // namespace detail

namespace {

// Texts a text display on the object shows.
// NOTE: any String or nullable String field named "text" counts, which covers the text displays
// (they describe their `text` field through the shared TextDisplay base) and nothing else in use.
json TextsOf(const GameObject& o) {
  json texts = json::array();
  for (const auto& c : o.components()) {
    const FieldDesc* f = c->type().Field("text");
    if (!f) continue;
    const void* value = f->access(c.get());
    if (f->type.kind == Kind::String) {
      texts.push_back(*static_cast<const std::string*>(value));
    } else if (f->type.kind == Kind::OptString) {
      auto& s = *static_cast<const std::optional<std::string>*>(value);
      if (s) texts.push_back(*s);
    }
  }
  return texts;
}

json ComponentJson(const Component& c) {
  json fields = json::object();
  for (const FieldDesc& f : c.type().fields)
    fields[f.name] =
        f.secret ? json(kHiddenValue) : detail::FieldJson(f.type, f.access(const_cast<Component*>(&c)));
  return {{"type", c.type().name}, {"enabled", c.enabled()}, {"fields", std::move(fields)}};
}

json ObjectJson(const GameObject& o) {
  json out = {{"path", o.Path()}, {"shown", o.activeInHierarchy()}};
  if (json texts = TextsOf(o); !texts.empty()) out["texts"] = std::move(texts);
  json components = json::array();
  for (const auto& c : o.components()) components.push_back(ComponentJson(*c));
  out["components"] = std::move(components);
  return out;
}

// Appends `value` as the whole document's dump would write it at nesting `level`: every line after
// the first moves right by two spaces a level. Texts hold no raw line feeds (they are escaped).
void AppendAt(std::string& out, const json& value, int level) {
  const std::string text = value.dump(2, ' ', false, json::error_handler_t::replace);
  const std::string pad(static_cast<std::size_t>(level) * 2, ' ');
  for (char ch : text) {
    out += ch;
    if (ch == '\n') out += pad;
  }
}

}  // namespace

// Written one object at a time, in the layout of one indented JSON document with its keys in
// order, so that a large scene never stands in memory as a whole JSON tree.
std::string DumpState(const World& world, const DumpExtras& extras, const DumpFrontEnd& front) {
  json prefs = json::object();
  if (extras.prefs) {
    for (auto& [key, value] : extras.prefs()) {
      if (auto* n = std::get_if<long long>(&value))
        prefs[key] = *n;
      else
        prefs[key] = std::get<std::string>(value);
    }
  }
  json log = json::array();
  if (extras.log)
    for (const LogLine& line : Log::Lines()) log.push_back(line.text);

  json help = json::array();
  if (front.help)
    for (const DumpHelp& h : front.help())
      help.push_back({{"action", h.action}, {"button", h.button}, {"glyph", h.glyph}});
  json focus = nullptr;
  if (front.focus)
    if (auto path = front.focus()) focus = *path;

  json pads = json::array();
  if (front.pads)
    for (const DumpPad& p : front.pads()) {
      json drift = json::object();
      for (const DumpStick& d : p.drift)
        drift[d.stick] = {{"deadZone", d.deadZone}, {"percent", d.percent}, {"verdict", d.verdict}};
      pads.push_back(
          {{"drift", drift}, {"guid", p.guid}, {"kind", p.kind}, {"mapping", p.mapping}, {"name", p.name}});
    }

  std::string out = "{\n  \"focus\": ";
  AppendAt(out, focus, 1);
  out += ",\n  \"frame\": ";
  AppendAt(out, json(world.frame()), 1);
  out += ",\n  \"help\": ";
  AppendAt(out, help, 1);
  out += ",\n  \"log\": ";
  AppendAt(out, log, 1);
  out += ",\n  \"objects\": [";
  bool first = true;
  world.ForEachObject([&](GameObject& o) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    AppendAt(out, ObjectJson(o), 2);
  });
  out += first ? "]" : "\n  ]";
  out += ",\n  \"pads\": ";
  AppendAt(out, pads, 1);
  out += ",\n  \"prefs\": ";
  AppendAt(out, prefs, 1);
  out += ",\n  \"time\": ";
  AppendAt(out, json(world.time()), 1);
  out += "\n}";
  // Texts from outside input may hold broken UTF-8; they are written with replacement characters.
  return out;
}

}  // namespace engine
