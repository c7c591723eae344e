import { listProfiles } from '@/connection/commands';
import { sendAhead } from '@/ipc/bridge';
import { checkForUpdate, programVersion } from '@/updates/commands';

// What the first screen asks for as it mounts (the header's update control,
// then the connection list), sent before the rest of the script runs: the
// answers are on their way while the interface starts and renders, and the
// screen's own calls take them.
sendAhead(programVersion, checkForUpdate, listProfiles);
