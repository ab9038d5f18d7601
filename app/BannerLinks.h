// The banner's links: where they sit on the picture and where they lead.
// Kept free of Qt so the lookup can be checked on its own.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace banner {

// One clickable rectangle of the banner picture, bounds inclusive.
struct LinkArea {
    int left, right, top, bottom;
    int link;
};

// Tested in this order; the first area that holds the point decides. The
// web-site mark (area 4) and the web-site text (area 5) lead to one link.
inline constexpr std::array<LinkArea, 5> kLinkAreas{{
    {21, 50, 63, 94, 1},
    {58, 88, 63, 94, 2},
    {96, 127, 63, 94, 3},
    {545, 585, 32, 72, 4},
    {612, 836, 19, 86, 4},
}};

struct Link {
    const char* hint;  // one blank, then the site's domain name
    const char* address;  // always a fixed https address
};

inline constexpr int kLinkCount = 4;

// Links 1 to 4: three social-network pages, then the maker's home page.
inline constexpr std::array<Link, kLinkCount> kLinks{{
    {" facebook.com", "https://www.facebook.com/pelmora"},
    {" x.com", "https://x.com/pelmora"},
    {" linkedin.com", "https://www.linkedin.com/company/pelmora"},
    {" pelmora.com", "https://www.pelmora.com/"},
}};

// The link number under a banner pixel: 1 to 4, or 0 for none.
constexpr int FindLinkNumber(int x, int y)
{
    for (const LinkArea& area : kLinkAreas)
        if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom)
            return area.link;
    return 0;
}

// Link 1 to 4; callers check the number first.
constexpr const Link& LinkNumber(int number)
{
    return kLinks[static_cast<std::size_t>(number - 1)];
}

// Hands a link's address to the desktop to open; the outcome is not looked
// at. Tests replace it to record the address instead of starting a browser.
std::function<void(const std::string& address)>& LinkOpener();

}  // namespace banner
