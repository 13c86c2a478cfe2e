// The list of the sections of "Settings.xml" that the settings object walks to load
// and to save.
#include "settings/MvrParams.h"

#include "services/Dialogs.h"

#include <type_traits>

namespace {

// Serves the parts that have LoadFromXml. The plain overload below takes TMvrModelTreeOptions,
// whose methods are called LoadFrom and SaveTo; on an equal match the compiler prefers the
// non-template function.
template <class TPart>
void LoadPart(TPart& Part, const pugi::xml_node& Node)
{
  Part.LoadFromXml(Node);
}

void LoadPart(TMvrModelTreeOptions& Part, const pugi::xml_node& Node)
{
  Part.LoadFrom(Node);
}

template <class TPart>
void SavePart(const TPart& Part, pugi::xml_node Node)
{
  Part.SaveToXml(Node);
}

void SavePart(const TMvrModelTreeOptions& Part, pugi::xml_node Node)
{
  Part.SaveTo(Node);
}

// A section held by the settings object, reached through its accessor.
template <auto Part>
constexpr TSettingsSection PartSection(const char* Name)
{
  // The accessor is a template argument and not a capture, so the lambdas hold no state and the
  // whole entry can be built at compile time.
  return {Name, [](TMvrParams& Params, const pugi::xml_node& Node) { LoadPart((Params.*Part)(), Node); },
          [](TMvrParams& Params, pugi::xml_node Node) { SavePart((Params.*Part)(), Node); },
          [](TMvrParams& Params, TSettingKeyInfos& Keys) {
            // decltype gives a const reference here; the qualifiers are stripped to reach the
            // static Keys() of the part's class.
            const auto& part = (Params.*Part)();
            DescribeSettingKeys(std::remove_cvref_t<decltype(part)>::Keys(), part, "", Keys);
          }};
}

// Walkers meet the sections in this order. "Dialogs" goes through static functions of TDialogs and
// has no key description, so test the third function for null before calling it.
constexpr TSettingsSection Sections[] = {
    PartSection<&TMvrParams::Main>("Main"),
    PartSection<&TMvrParams::Mebel>("Furniture"),
    PartSection<&TMvrParams::Paths>("Paths"),
    PartSection<&TMvrParams::GLPar>("Set3D"),
    PartSection<&TMvrParams::Colors>("Colors"),
    PartSection<&TMvrParams::Lines>("Lines"),
    PartSection<&TMvrParams::Text>("Text"),
    PartSection<&TMvrParams::Drawing>("Drawings"),
    PartSection<&TMvrParams::FurnPositions>("FurnPositions"),
    {"Dialogs", [](TMvrParams&, const pugi::xml_node& Node) { TDialogs::LoadFromXml(Node); },
     [](TMvrParams&, pugi::xml_node Node) { TDialogs::SaveToXml(Node); }, nullptr},
    PartSection<&TMvrParams::ClipboardPasteParams>("ClipboardPasteParams"),
    PartSection<&TMvrParams::SaveToLinesParams>("SaveToLinesParams"),
    PartSection<&TMvrParams::PrintModelParams>("PrintModelParams"),
    PartSection<&TMvrParams::ModelTree>("ModelTree"),
};

} // namespace

std::span<const TSettingsSection> SettingsSections()
{
  // The array has static storage, so the span stays valid after the return.
  return Sections;
}
