#include "language/MenuTexts.h"

namespace
{
struct Row
{
    const char* route;
    const char* typeValue;
    const char* reset;
    const char* learn;
    const char* learning;
    const char* forget;
};

// English first: it is what every other route falls back to.
const Row rows[] {
    { "en", "Type a value…", "Reset to default", "Learn MIDI controller", "Waiting for a MIDI controller…",
      "Forget controller CC %1" },
    { "es", "Escribir un valor…", "Restablecer el valor predeterminado", "Aprender controlador MIDI",
      "Esperando un controlador MIDI…", "Olvidar el controlador CC %1" },
    { "es-ES", "Escribir un valor…", "Restablecer el valor predeterminado", "Aprender controlador MIDI",
      "Esperando un controlador MIDI…", "Olvidar el controlador CC %1" },
    { "fr", "Saisir une valeur…", "Rétablir la valeur par défaut", "Apprendre un contrôleur MIDI",
      "En attente d’un contrôleur MIDI…", "Oublier le contrôleur CC %1" },
    { "de", "Wert eingeben…", "Auf Standardwert zurücksetzen", "MIDI-Controller lernen", "Warte auf MIDI-Controller…",
      "Controller CC %1 vergessen" },
    { "it", "Digita un valore…", "Ripristina il valore predefinito", "Apprendi controller MIDI",
      "In attesa di un controller MIDI…", "Dimentica il controller CC %1" },
    { "pt", "Digitar um valor…", "Restaurar o valor padrão", "Aprender controlador MIDI",
      "Aguardando um controlador MIDI…", "Esquecer o controlador CC %1" },
    { "pt-PT", "Escrever um valor…", "Repor o valor predefinido", "Aprender controlador MIDI",
      "À espera de um controlador MIDI…", "Esquecer o controlador CC %1" },
    { "ca", "Escriu un valor…", "Restableix el valor per defecte", "Aprèn un controlador MIDI",
      "S’espera un controlador MIDI…", "Oblida el controlador CC %1" },
    { "nl", "Waarde typen…", "Standaardwaarde herstellen", "MIDI-controller leren", "Wachten op een MIDI-controller…",
      "Controller CC %1 vergeten" },
    { "ru", "Ввести значение…", "Сбросить к значению по умолчанию", "Назначить MIDI-контроллер",
      "Ожидание MIDI-контроллера…", "Забыть контроллер CC %1" },
    { "ja", "値を入力…", "既定値に戻す", "MIDIコントローラーを割り当て", "MIDIコントローラーを待っています…",
      "コントローラー CC %1 の割り当てを解除" },
    { "zh", "输入数值…", "恢复默认值", "学习 MIDI 控制器", "正在等待 MIDI 控制器…", "取消控制器 CC %1" },
    { "zh-Hant", "輸入數值…", "恢復預設值", "學習 MIDI 控制器", "正在等待 MIDI 控制器…", "取消控制器 CC %1" },
    { "ar", "اكتب قيمة…", "إعادة إلى القيمة الافتراضية", "تعلّم وحدة تحكم MIDI", "في انتظار وحدة تحكم MIDI…",
      "إلغاء وحدة التحكم CC %1" },
};

MenuTexts textsOf (const Row& row)
{
    return { juce::String::fromUTF8 (row.typeValue), juce::String::fromUTF8 (row.reset),
             juce::String::fromUTF8 (row.learn), juce::String::fromUTF8 (row.learning),
             juce::String::fromUTF8 (row.forget) };
}
} // namespace

MenuTexts MenuTexts::forRoute (const juce::String& route)
{
    for (const auto& row : rows)
        if (route == row.route)
            return textsOf (row);
    return textsOf (rows[0]);
}

juce::StringArray MenuTexts::translatedRoutes()
{
    juce::StringArray routes;
    for (const auto& row : rows)
        routes.add (row.route);
    return routes;
}
