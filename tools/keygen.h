#pragma once
// `quarle keygen DIR`: makes the publisher's Ed25519 key pair for signed resource lists.
// DIR/update-signing.pem is the private key (readable by its owner only; keep it out of the
// game folder and every bundle: `quarle pack --sign` refuses a key inside what ships), and
// DIR/update-signing.pub the public key, the base64 text the build setting
// QUARLE_UPDATE_PUBLIC_KEY takes. An existing key is never overwritten.

namespace quarle::tools {

// Returns 0 when the pair was made, 1 when it could not be written, 2 for a usage error.
int KeygenMain(int argc, char** argv);

}  // namespace quarle::tools
