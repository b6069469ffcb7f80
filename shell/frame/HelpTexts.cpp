/*
 * Holds the program's built-in help as one fixed table and looks topics up in it by key. A lookup
 * walks the table that HelpTopics builds on its first call and hands back a pointer into it, so
 * both functions share the same strings and nothing is copied per request. The table is read-only
 * after it is built, which is what keeps those pointers usable. Choosing a language is not done
 * here: a topic carries both texts, and the window's ShowHelp handler passes the two of them on to
 * the host together.
 */
#include "HelpTexts.h"

// The list lives inside the function so that it is built when first asked for. Code that runs
// during the start-up of other static objects can therefore call this without depending on the
// order in which source files are initialised. The language guarantees that the construction
// happens once, even when two threads make the first call together; the later one waits. Should an
// allocation fail half-way, the exception leaves the function, the list counts as not built, and
// the next call tries again. No call has to come first, and later calls only return the reference.
const std::vector<HelpTopic>& HelpTopics() {
  // The three strings of an entry fill Key, Ru and En by position, so their order must follow the
  // struct; swapped texts would still compile and show the wrong language. Neighbouring literals
  // join into one string, and only a comma ends a field. A source line break adds nothing: "no
  // more than 64 " needs its trailing space before "colours", while a visible new line needs its
  // \r\n. Button, tab and key names are plain words in these texts, so they do not follow changes
  // elsewhere: a shortcut changed in MainWindow::addKeys has to be changed by hand in both texts
  // of "HKeys".
  static const std::vector<HelpTopic> topics = {
      {"HLoadBMP",
       "Как сделать тайлсет из своей картинки BMP:\r\n"
       "1. Откройте любую стандартную карту M.A.X. (вкладка \"Конвертер\").\r\n"
       "2. Создайте тайлсет: правый клик по списку тайлсетов, \"Добавить(Add) Empty Tileset\".\r\n"
       "3. Нажмите \"Загрузить картинку\" и выберите BMP.\r\n"
       "Картинка должна быть с палитрой (не больше 256 цветов), а использовать лучше не больше 64 "
       "цветов.\r\n"
       "Правой кнопкой мыши картинку можно двигать, чтобы подогнать её под сетку. Левой кнопкой "
       "забираете кусок 64x64 туда, что выбрано на панели (вода, земля, берег или препятствие).\r\n"
       "Лучше всего делать весь тайлсет из одной большой картинки.",
       "How to make a tileset from your own BMP picture:\r\n"
       "1. Open any standard M.A.X. map (\"Converter\" tab).\r\n"
       "2. Create a tileset: right click on the tileset list, \"Add empty tileset\".\r\n"
       "3. Press \"Load picture\" and choose the BMP.\r\n"
       "The picture must have a palette (256 colours at most), and better use no more than 64 "
       "colours.\r\n"
       "The right mouse button drags the picture to line it up with the grid. The left button takes "
       "a 64x64 piece into the target chosen on the panel (water, land, beach or obstacle).\r\n"
       "Best make a whole tileset from one large picture."},
      {"HSwamp",
       "1. Внимание! Предпросмотр врет. Настоящая текстура болота гораздо мельче.\r\n"
       "2. Файл карты получится ОЧЕНЬ большой и будет создаваться ОЧЕНЬ ДОЛГО.",
       "1. Attention! Preview is wrong. True texture of the swamp will be much smaller.\r\n"
       "2. Map file size will be VERY LARGE and will take VERY much time to generate."},
      {"HSelectMT",
       "Карту можно сохранить в двух видах:\r\n"
       "- Карта M.A.X. 1: обычная карта для самой игры M.A.X., один файл .wrl, в котором есть "
       "всё.\r\n"
       "- Карта Orvo's MAX Clone: карта для игры Orvo's MAX Clone, её файлы пишутся прямо в папки "
       "этой игры (карта, миникарта и спрайты местности).",
       "A map can be saved in two ways:\r\n"
       "- M.A.X. Map: an ordinary map for the game M.A.X. itself, one .wrl file that holds "
       "everything.\r\n"
       "- Orvo's MAX Clone map: a map for the game Orvo's MAX Clone, its files are written straight "
       "into that game's folders (map, minimap and terrain sprites)."},
      {"TSts",
       "Список имеющихся в наличии Тайлсетов. Выбирайте любой.",
       "List of available tilesets. Choose any of them."},
      {"HMView",
       "Здесь показывается карта, открытая на вкладке \"Конвертер\". Ползунок меняет масштаб, мышью "
       "карту можно таскать.\r\n"
       "Кнопка \"Максимальный масштаб\" строит картинку всей карты в полном размере, это займёт "
       "несколько секунд.",
       "This page shows the map opened on the \"Converter\" tab. The slider changes the scale, the "
       "mouse drags the map around.\r\n"
       "The \"Maximum scale\" button builds a picture of the whole map at full size; it takes a few "
       "seconds."},
      {"Orvoopts",
       "Настройки карты для Orvo's MAX Clone:\r\n"
       "- Анимировать воду: вода на карте будет анимированной. Без анимации файлы меньше и нужно "
       "меньше видеопамяти.\r\n"
       "- Высококачественная графика: анимируется каждая клетка воды. Файл намного больше, зато "
       "анимация у берегов красивее.\r\n"
       "- Качественная анимация: 14 кадров анимации вместо 7.\r\n"
       "- Только вода Orvo: брать только три собственные текстуры воды игры. Рекомендуется для "
       "версии 1.33.",
       "Map options for Orvo's MAX Clone:\r\n"
       "- Use water animation: the water on the map is animated. Without animation the files are "
       "smaller and need less video memory.\r\n"
       "- High quality map graphic: every water cell is animated. The file gets much larger, but "
       "the coasts animate nicer.\r\n"
       "- High quality animation: 14 animation frames instead of 7.\r\n"
       "- Use only Orvo water: use only the game's own three water textures. Recommended for "
       "version 1.33."},
      {"Zenit",
       "Добавить подпись в правый нижний угол карты. Любую какую хотите. В одну строчку. Можно "
       "длинную строчку.\r\n"
       "Эта опция может не работать для формата Orvo's map format если расположена над водой.",
       "Add a text to the lower right corner of the map. Any text you want, in a single line. Line may be "
       "long.\r\n"
       "This option may not work with Orvo's map format when written over water."},
      {"InvMap",
       "Поменять местами воду и землю на карте.",
       "Change water into land and vice versa."},
      {"BQ",
       "Качество береговой линии. Берега занимают больше 80% размера файла карты. Чем ниже "
       "качество, тем меньше файл, но берег становится ступенчатым.\r\n"
       "\"Сглаженная миникарта\" меняет только вид миникарты, а не размер файла: с галочкой "
       "миникарта просто делится на воду и землю, без неё она пёстрая, как в игре.",
       "Beachline quality. Coasts take more than 80% of the map file size. The lower the quality, "
       "the smaller the file, but the coast gets stepped.\r\n"
       "\"Flat minimap\" changes only how the minimap looks, not the file size: ticked, the minimap "
       "is plain water and land; unticked, it is noisy like the game's own."},
      {"HMirror",
       "Набор эффектов для зеркального отражения части карты. Покликайте, посмотрите что получится.",
       "Some mirror-based effects can be applied on the map. Just click and go..."},
      {"HHandM",
       "Ручная правка. При включенной галочке левый клик мыши на карте рисует землю, правый клик - "
       "воды. Наслаждайтесь.",
       "Hand paint map. Left button - place land. Right button - place water. Enjoy."},
      {"HComile",
       "\"Пересоздать\" только строит новый предпросмотр, это быстро.\r\n"
       "\"Сохранить карту\" создаёт карту и сохраняет её, это может занять много времени.\r\n"
       "\"Картинка карты\": рядом с картой M.A.X. сохранить ещё и маленькую картинку карты PNG "
       "(около 48 КБ).\r\n"
       "\"СТОП\" останавливает создание карты.\r\n"
       "\"Цвета тайлсета\": рисовать предпросмотр цветами тайлсета.",
       "\"Gen Preview\" only builds a new preview, which is quick.\r\n"
       "\"Compile&Save Map\" makes the map and saves it; this may take a long time.\r\n"
       "\"Create preview\": also save a small PNG picture of the map (about 48 KB) beside a M.A.X. "
       "map.\r\n"
       "\"STOP\" stops making the map.\r\n"
       "\"Tileset colored preview\": draw the preview in the tileset's colours."},
      {"MakeOB",
       "Как взять препятствие с карты:\r\n"
       "1. Укажите примерный размер препятствия в клетках.\r\n"
       "2. Нажмите \"Указать левый верх\" и кликните по левому верхнему углу препятствия на "
       "карте.\r\n"
       "3. Доделайте препятствие в редакторе препятствий на вкладке \"Базы спрайтов\".",
       "How to take an obstacle from the map:\r\n"
       "1. Set the obstacle's rough size in cells.\r\n"
       "2. Press \"Set Left Up Corner\" and click the obstacle's upper left corner on the map.\r\n"
       "3. Finish the obstacle in the obstacle editor on the \"Tilesets\" tab."},
      {"HRenaming",
       "Набор приставок к имени файлов для разборки файла каты по кускам",
       "Page for editing auto created filenames when a map file is split into its components."},
      {"HCurmapSpr",
       "Это набор спрайтов из текущей загруженной карты. Кликнув на спрайт вы его загрузите в... "
       "редактор кажется... не помню уже. В общем кликнуть можно.",
       "These are the sprites of the current map. Click one to choose it."},
      {"HColls",
       "Это список тайлсетов. Правый клик по списку открывает меню (добавить, удалить, "
       "переименовать...).\r\n"
       "Двойной клик по спрайту тайлсета удаляет этот спрайт. Двойной клик по спрайту препятствия "
       "удаляет всё препятствие.",
       "This is the list of tilesets. A right click on the list opens its menu (add, delete, "
       "rename...).\r\n"
       "A double click on a tileset sprite deletes that sprite. A double click on an obstacle's "
       "sprite deletes the whole obstacle."},
      {"HOrvomap",
       "О формате карт Orvo's MAX Clone:\r\n"
       "- Сделайте резервную копию всей папки terrain этой игры, карта пишет туда свои файлы.\r\n"
       "- Если видеопамяти меньше 64 МБ, не ставьте галочку \"Качественная анимация\".\r\n"
       "- Рекомендуется \"Только вода Orvo\".",
       "About the Orvo's MAX Clone map format:\r\n"
       "- Keep a backup of that game's whole terrain folder: the map writes its files there.\r\n"
       "- With less than 64 MB of video memory do not tick \"High quality animation\".\r\n"
       "- \"Use only Orvo water\" is recommended."},
      {"HObRed",
       "Как сделать препятствие:\r\n"
       "1. Задайте примерную ширину и высоту (10 x 10 хватит) и нажмите \"Очистить/создать\".\r\n"
       "2. Выберите спрайт среди спрайтов текущей карты.\r\n"
       "3. Левый клик ставит спрайт в клетку, правый клик убирает.\r\n"
       "4. Стрелками можно сдвинуть всё препятствие.\r\n"
       "5. В конце подгоните размер и сохраните препятствие в тайлсет (\"В базу\").",
       "How to make an obstacle:\r\n"
       "1. Set a rough width and height (10 x 10 is enough) and press \"Clear/create\".\r\n"
       "2. Pick a sprite among the current map's sprites.\r\n"
       "3. A left click puts the sprite into a cell, a right click removes it.\r\n"
       "4. The arrow buttons move the whole obstacle.\r\n"
       "5. At the end fit the size and save the obstacle into the tileset (\"Save to current tileset\")."},
      {"HSprStatt",
       "Сначала откройте карту на вкладке \"Конвертер\", потом посчитайте статистику цветов "
       "карты.\r\n"
       "Вторая кнопка (\"Сколько палитр влезет?\") - вспомогательный инструмент, обычным "
       "пользователям он не нужен.",
       "First open a map on the \"Converter\" tab, then calculate the map's colour statistics.\r\n"
       "The second button (\"Check for optimization\") is a helper tool that ordinary users do not "
       "need."},
      {"HSprStat",
       "Инструменты для создания наборов спрайтов:\r\n"
       "1. Откройте карту M.A.X.\r\n"
       "2. Укажите номер спрайта (или кликните по спрайту среди спрайтов текущей карты).\r\n"
       "3. Нажмите \"Считать\" и пользуйтесь остальными кнопками.\r\n"
       "\"Технодемо\" пишет карту M.A.X. из выбранного спрайта, чтобы посмотреть на него в игре.",
       "Tools for building sprite collections:\r\n"
       "1. Open a M.A.X. map.\r\n"
       "2. Choose a sprite number (or click a sprite among the current map's sprites).\r\n"
       "3. Press \"Calc\" and use the other buttons.\r\n"
       "\"TechnoDemo\" writes a M.A.X. map made of the chosen sprite, to look at it in the game."},
      {"TsetRnm",
       "Менеджер тайлсетов переименовывает тайлсеты и их файлы. Тайлсеты с одинаковым именем файла "
       "сохраняются в один файл. Делайте резервные копии!\r\n"
       "Тайлсеты никогда не сохраняются сами, только кнопкой \"Сохранить базу\".\r\n"
       "\"Загрузить\" заполняет список. \"Задать\" записывает тайлсет в файл с новым именем; старый файл "
       "переписывается с оставшимися в нём тайлсетами или уходит в корзину, когда их нет. Другие тайлсеты "
       "не сохраняются. Удаление тайлсета (меню списка на вкладке \"Базы спрайтов\") спрашивает и отправляет "
       "его файл в корзину.",
       "The tileset manager renames tilesets and their files. Tilesets given the same file name are "
       "saved into one file. Keep backups!\r\n"
       "Tilesets are never saved on their own, only by a \"Save Tileset\" button.\r\n"
       "\"Load\" fills the list. \"Set\" writes the tileset into the file of its new name; the old file "
       "is rewritten with the tilesets left in it, or goes to the trash when none are. No other tileset "
       "is saved. Deleting a tileset (the list's menu on the \"Tilesets\" page) asks, then sends its file to "
       "the trash."},
      {"HSprGen",
       "Это генератор недостающих спрайтов для генератора карты. Для просмотра его работы можно "
       "покликать в клетки под надписью \"Макет\".",
       "This is the generator of the missing sprites for the map generator. To see how it works, "
       "click the cells under the \"Mock-up\" label."},
      {"HKeys",
       "Клавиши:\r\n"
       "Ctrl+S - создать и сохранить карту\r\n"
       "F5 - новый предпросмотр\r\n"
       "Ctrl+O - открыть карту M.A.X. и показать её\r\n"
       "F1 - справка по текущей странице\r\n"
       "Ctrl+Q - выйти\r\n"
       "Tab обходит все кнопки и поля страницы.",
       "Keys:\r\n"
       "Ctrl+S - make and save the map\r\n"
       "F5 - a new preview\r\n"
       "Ctrl+O - open a M.A.X. map and show it\r\n"
       "F1 - help on the current page\r\n"
       "Ctrl+Q - quit\r\n"
       "Tab walks every button and field of the page."},
  };
  // The reference stays valid after the return because the vector is static, not a local that ends
  // with the call. Keep it as a const reference: storing the result in a plain `auto` variable
  // would copy all 23 topics with their texts, and pointers into that copy would end with it. The
  // const also stops callers from adding a topic, which could move the elements and break pointers
  // handed out earlier.
  return topics;
}

// The result is a borrowed pointer into the shared list: the caller must not delete it, and may
// keep it for as long as the program runs, up to the destruction of static objects at exit. Asking
// twice for one key gives the same address. The key is compared whole and byte for byte, with no
// trimming, case folding or prefix match, so the spelling in the table is the one that counts,
// however odd it looks. Renaming a key in the table means renaming it wherever it is asked for.
const HelpTopic* FindHelpTopic(const std::string& key) {
  // The loop variable has to be a reference, because its address is what gets returned; a by-value
  // copy would be gone as soon as the function returned. The scan stops at the first equal key, so
  // with a duplicate the later entry could never be reached and new keys must be unique. Near
  // misses do not stop it: a search for "HSprStat" passes "HSprStatt", the 19th entry, because the
  // lengths differ, and ends at the 20th. A linear walk over 23 short keys needs no index that
  // would have to be kept in step with the table.
  for (const HelpTopic& topic : HelpTopics())
    if (topic.Key == key) return &topic;
  // Reached after the whole list was compared without a match, as for "hkeys" (wrong case) or an
  // empty key, since no entry has one. Nothing is reported and no substitute topic is chosen, so
  // the caller has to test the pointer before reading Ru or En. The null result also lets a caller
  // use this function simply to ask whether a key names a help topic.
  return nullptr;
}
