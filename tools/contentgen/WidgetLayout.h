#pragma once

#include <string>
#include <vector>

#include "XmlText.h"

namespace PondleContent
{
    /// The attributes of one layout widget: its type, id, position and size (screen fractions, "x y"), draw layer,
    /// then `extra` in order.
    Attributes widget(const std::string& type, int id, const std::string& pos, const std::string& size,
                      const std::string& layer, Attributes extra = Attributes());
    /// The same with a numeric layer.
    Attributes widget(const std::string& type, int id, const std::string& pos, const std::string& size, int layer,
                      Attributes extra = Attributes());
    /// A label showing `texture`, a file under the game's texture folder.
    Attributes picture(int id, const std::string& pos, const std::string& size, const std::string& texture,
                       int layer);
    /// A push button drawn with `texture` in both states; with a `textKey`, that text in the outlined font.
    Attributes textureButton(int id, const std::string& pos, const std::string& size, const std::string& texture,
                             int layer, const std::string& textKey = "");
    /// `attributes` with the attribute `name` = `value`, in place of the one of that name it already has (an
    /// element cannot carry an attribute twice).
    Attributes with(Attributes attributes, const std::string& name, const std::string& value);
    /// The light ink of the texts on the menus' dark panels ("R G B").
    extern const char* const kDarkPanelInk;
    /// `widget` with its text in kDarkPanelInk.
    Attributes onDarkPanel(Attributes widget);
    /// `attributes` with the widget starting hidden.
    Attributes hidden(Attributes attributes);
    /// A widget layout file holding `widgets` in order: attributes without a value are left out, texture names
    /// without a folder are atlas images under the textures folder, and outlined captions without a colour of
    /// their own are written in white ink.
    std::string widgetLayout(const std::vector<Attributes>& widgets);
}
