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
    /// `attributes` with the widget starting hidden.
    Attributes hidden(Attributes attributes);
    /// A widget layout file holding `widgets` in order.
    std::string widgetLayout(const std::vector<Attributes>& widgets);
}
