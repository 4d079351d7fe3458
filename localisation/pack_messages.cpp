/*
 * Picks the text for a failed language download. The language code first selects a row of a fixed
 * table, and the failure kind then selects one of that row's two texts, which goes back as a new
 * string. Nothing is kept between calls, so the language is whatever code the caller passes, not
 * the game's current one.
 */
#include "localisation/pack_messages.h"

#include <array>

#include "platform/services/services.h"

namespace game {
namespace {

struct PackMessages {
  const char* code;
  const char* pack;  // the language could not be installed
  const char* disk;  // not enough free space
};

// English has to stay the second row, because messages_for falls back to it by index. The size is
// written by hand: with fewer than 22 rows the remaining ones would hold null pointers, which the
// comparison with a std::string cannot take.
constexpr std::array<PackMessages, 22> kMessages = {{
    {"ru", "Не удалось установить язык", "Недостаточно места на устройстве"},
    {"en", "The language could not be installed", "Not enough free space on the device"},
    {"ar", "تعذّر تثبيت اللغة", "لا توجد مساحة كافية على الجهاز"},
    {"de", "Die Sprache konnte nicht installiert werden",
     "Nicht genügend freier Speicher auf dem Gerät"},
    {"es", "No se pudo instalar el idioma", "No hay suficiente espacio libre en el dispositivo"},
    {"fa", "نصب زبان ممکن نشد", "فضای کافی در دستگاه وجود ندارد"},
    {"fr", "La langue n'a pas pu être installée", "Pas assez d'espace libre sur l'appareil"},
    {"he", "לא ניתן היה להתקין את השפה", "אין מספיק מקום פנוי במכשיר"},
    {"hi", "भाषा इंस्टॉल नहीं हो सकी", "डिवाइस में पर्याप्त खाली जगह नहीं है"},
    {"id", "Bahasa tidak dapat dipasang", "Ruang kosong di perangkat tidak cukup"},
    {"it", "Non è stato possibile installare la lingua",
     "Spazio libero insufficiente sul dispositivo"},
    {"ja", "言語をインストールできませんでした", "端末の空き容量が足りません"},
    {"ko", "언어를 설치할 수 없습니다", "기기의 저장 공간이 부족합니다"},
    {"nl", "De taal kon niet worden geïnstalleerd", "Niet genoeg vrije ruimte op het apparaat"},
    {"pl", "Nie udało się zainstalować języka", "Za mało wolnego miejsca na urządzeniu"},
    {"pt", "Não foi possível instalar o idioma", "Espaço livre insuficiente no dispositivo"},
    {"ro", "Limba nu a putut fi instalată", "Spațiu liber insuficient pe dispozitiv"},
    {"th", "ไม่สามารถติดตั้งภาษาได้", "พื้นที่ว่างในอุปกรณ์ไม่เพียงพอ"},
    {"tr", "Dil yüklenemedi", "Cihazda yeterli boş alan yok"},
    {"uk", "Не вдалося встановити мову", "Недостатньо місця на пристрої"},
    {"vi", "Không thể cài đặt ngôn ngữ", "Không đủ dung lượng trống trên thiết bị"},
    {"zh", "无法安装该语言", "设备存储空间不足"},
}};

// Codes match exactly, so "pt" finds its row while a longer form such as "pt-BR" gets the English
// one.
const PackMessages& messages_for(const std::string& code) {
  for (const PackMessages& m : kMessages)
    if (code == m.code) return m;
  return kMessages[1];
}

}  // namespace

std::string pack_failure_text(const std::string& kind, const std::string& code) {
  const PackMessages& m = messages_for(code);
  if (kind == tc::kPackFailPack) return m.pack;
  if (kind == tc::kPackFailDisk) return m.disk;
  return {};
}

}  // namespace game
