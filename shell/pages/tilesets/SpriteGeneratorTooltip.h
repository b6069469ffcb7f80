// The tooltip that the "V" buttons of four of the Tilesets page's groups show.
#pragma once

inline constexpr char SpriteGeneratorTooltip[] =
    "Генерация недостающих спрайтов для генератора карт. Выделяете три спрайта \"Вода+Берег+Земля\" (или "
    "указываете их цвета) и нарезкой этих спрайтов слоями будут созданы недостающие спрайты при генерации "
    "карты.";
