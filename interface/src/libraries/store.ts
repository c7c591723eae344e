import { createAreaStore } from '@/lib/area-store';

export const useLibrariesStore = createAreaStore();
