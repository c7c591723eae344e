import { create } from 'zustand';
import { errorMessage } from '@/ipc/errors';
import { chooseFiles, uploadToSystemLibrary } from './commands';

interface UploadRun {
  uploading: boolean;
  /** "2 / 5" while the second of five files is sent. */
  progress: string | null;
  /** The names the server gave the files of the current or last run. */
  uploadedNames: string[];
  error: string | null;
  /** Raised after every run that uploaded at least one file. */
  reloadCounter: number;
}

interface UploadState extends UploadRun {
  /** Asks for files and sends them one after another into `folder()`, read once the dialog returns. */
  start: (folder: () => string) => Promise<void>;
  reset: () => void;
}

const initial: UploadRun = { uploading: false, progress: null, uploadedNames: [], error: null, reloadCounter: 0 };

// Leaving the session voids the run still going: its late results must not show in the next session.
let generation = 0;

/**
 * The system library's upload run. It outlives the page, which may be left while files are sent,
 * so a reopened page shows the run and its outcome and cannot start a second one.
 */
export const useUploadStore = create<UploadState>()((set, get) => ({
  ...initial,
  reset: () => {
    generation += 1;
    set(initial);
  },
  start: async (folder) => {
    if (get().uploading) return;
    const chosen = await chooseFiles();
    if (chosen === null || get().uploading) return;
    const paths = Array.isArray(chosen) ? chosen : [chosen];
    const target = folder();
    const mine = generation;
    const current = () => mine === generation;
    set({ uploading: true, error: null, uploadedNames: [] });
    let uploaded = 0;
    try {
      for (const [index, path] of paths.entries()) {
        if (!current()) return;
        set({ progress: `${index + 1} / ${paths.length}` });
        const file = await uploadToSystemLibrary(path, target);
        if (!current()) return;
        uploaded += 1;
        set({ uploadedNames: [...get().uploadedNames, file.name] });
      }
    } catch (failure) {
      if (current()) set({ error: errorMessage(failure) });
    } finally {
      if (current()) {
        set({ progress: null, uploading: false, reloadCounter: get().reloadCounter + (uploaded > 0 ? 1 : 0) });
      }
    }
  },
}));
