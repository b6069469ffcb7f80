// The tooltip that the "V" buttons of four of the Tilesets page's groups show.
#pragma once

inline constexpr char SpriteGeneratorTooltip[] =
    "Генерация недостающих спрайтов для генератора карт. Выделяете три спрайта \"Вода+Берег+Земля\" (или "
    "указываете их цвета) и нарезкой этих спрайтов слоями будут созданы недостающие спрайты при генерации "
    "карты.";
inline constexpr char SpriteGeneratorTooltipEn[] =
    "Making the missing sprites for the map generator. Choose three sprites \"Water+Beach+Land\" (or give "
    "their colours), and the missing sprites are cut from them in layers when the map is generated.";
