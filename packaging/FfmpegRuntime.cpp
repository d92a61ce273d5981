// Never installed: linked with the FFmpeg libraries the program opens at run
// time, so that dpkg-shlibdeps reads from it the packages the program needs
// for them, as it does for the libraries the program links.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include <cstdio>

int main() {
    std::printf("%u %u %u %u\n", avutil_version(), swscale_version(), avcodec_version(),
                avformat_version());
    return 0;
}
