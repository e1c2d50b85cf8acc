/*
 * Gives result codes their log text and defines the class ids, which are compared by GUID text.
 */
#include "media/GraphContract.h"

#include <cstring>

namespace media {

QString HResultHex(HRESULT hr)
{
    // The unsigned cast makes E_FAIL 80004005 instead of a negative number; S_FALSE is padded to
    // 00000001.
    return QStringLiteral("%1").arg(static_cast<std::uint32_t>(hr), 8, 16, QLatin1Char('0')).toUpper();
}

// Letter case counts, and neither guid may be null.
bool operator==(const ClassId& a, const ClassId& b) { return std::strcmp(a.guid, b.guid) == 0; }

const ClassId CLSID_FilterGraph{"{E436EBB3-524F-11CE-9F53-0020AF0BA770}"};
const ClassId CLSID_DSoundRender{"{79376820-07D0-11CF-A24D-0020AFD79767}"};
const ClassId CLSID_VorbisEncoder{"{5C94FE86-B93B-467F-BFC3-BD6C91416F9B}"};
const ClassId CLSID_OggMux{"{1F3EFFE4-0E70-47C7-9C48-05EB99E20011}"};

}  // namespace media
