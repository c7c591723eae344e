import { createAreaStore } from '@/lib/area-store';

export const useShareMapStore = createAreaStore();
